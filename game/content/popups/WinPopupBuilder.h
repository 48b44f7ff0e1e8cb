#pragma once
// Builds the won popup into a level's interface canvas:
//
//   WinPopup            stretched, inactive; FadeGroup, WinPopupRenderer
//     Backdrop          dims the game and swallows its taps
//     Confetti          ParticleEffect (Confetti); placed before the camera as the popup opens
//     Card              the dark card: title "Level complete", the coin with the "X3" disc
//     ClaimButton       UiButton -> HandleAcceptTapped: "150<coin>" over "Claim with video"
//     RejectButton      FadeGroup, UiButton -> HandleRejectTapped: "50<coin>" or "NEXT"
//     CoinsAccept       FlyingCoins (8 coins) resting on the claim control
//     CoinsReject       FlyingCoins (8 coins) resting on the decline control
//     CoinTarget        where the coins fly when no target is given (top right)
//
// coinTarget: the node the coins fly to (the heads-up display's coin counter, say). Give a node of
// the same canvas whose chain up to the canvas is pinned to centres (see FlyingCoins.h); with
// nullptr the popup's own CoinTarget is used.

namespace quiver {

class Node;
class WinPopupRenderer;

WinPopupRenderer& BuildWinPopup(Node& canvas, Node* coinTarget = nullptr);

}  // namespace quiver
