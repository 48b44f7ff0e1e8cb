/*
 * Creates the interface and particle drawers, lets each install itself in the renderer, then gives
 * the renderer shared ownership of it.
 */
#include "render/GamePasses.h"

#include <memory>

#include "render/Renderer.h"
#include "render/particles/ParticleRenderer.h"
#include "render/ui/UiRenderer.h"

namespace quiver {

void InstallGamePasses(Renderer& renderer) {
  auto ui = std::make_shared<UiRenderer>();
  ui->Install(renderer);
  renderer.KeepAlive(ui);
  auto particles = std::make_shared<ParticleRenderer>();
  particles->Install(renderer);
  renderer.KeepAlive(particles);
}

}  // namespace quiver
