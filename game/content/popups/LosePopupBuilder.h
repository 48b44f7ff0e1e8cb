#pragma once
// Builds the lost popup into a level's interface canvas:
//
//   LoseTitle           FailReasonTitle (active from the start: it hears the level's failure)
//   LosePopup           stretched, inactive; FadeGroup, LosePopupRenderer
//     Backdrop          dims the game and swallows its taps
//     Card              title ("Out of arrows" / "Missed the boss"), a red disc, a line of cheer
//     RetryButton       UiButton -> Hide: "TRY AGAIN"
//
// flow: the level's Gameplay, whose failure names the title; with nullptr the title finds the
// Gameplay on the node tagged "Gameplay" when the level starts.

namespace quiver {

class Gameplay;
class LosePopupRenderer;
class Node;

LosePopupRenderer& BuildLosePopup(Node& canvas, Gameplay* flow = nullptr);

}  // namespace quiver
