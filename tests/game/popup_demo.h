#pragma once
// A canvas with both popups over a stand-in for the game, for screenshots and for trying the
// popups without a level: build it, then Render either popup as the level flow would.
//
//   PopupDemo demo = BuildPopupDemo(world);
//   demo.Win->Render([] {}, [] {}, [] {});
//   host.RunSeconds(4.0f);  // faded in, decline control shown
//   host.Capture(...);

namespace quiver {

class Gameplay;
class LosePopupRenderer;
class Node;
class WinPopupRenderer;
class World;

struct PopupDemo {
  Node* Canvas = nullptr;
  WinPopupRenderer* Win = nullptr;
  LosePopupRenderer* Lose = nullptr;
};

// flow: the Gameplay whose failure titles the lost popup (nullptr: the one tagged "Gameplay", if any).
PopupDemo BuildPopupDemo(World& world, Gameplay* flow = nullptr);

}  // namespace quiver
