#pragma once
// What the game draws after the world: world labels, particles and the interface. Every host's
// game application installs the same passes, so the window, the page and quiver-sim's pictures
// show one picture. The drawers live as long as the renderer.

namespace quiver {

class Renderer;

void InstallGamePasses(Renderer& renderer);

}  // namespace quiver
