#pragma once
// RatingCard: draws the rating prompt while it is up, over everything else (the ads included),
// with the interface toolkit, and hands the player's taps back to the prompt. One per World, on a
// node of the scene that lives for the whole run ("Main").
//
//   +---------------------------+
//   |     Enjoying Quiver?      |   the prompt's title
//   |    Tap a star to rate     |
//   |   *   *   *   *   *       |   five stars; a tap picks how many (all five to start with)
//   |        [  Rate  ]         |   Rate(stars)
//   |          Not now          |   NotNow()
//   +---------------------------+
//
// While the card is up a backdrop covers the whole screen and takes every tap: nothing behind it,
// the run's first press included, hears the player.
//
// Steps:
//   Awake()      builds the canvas (sort order CARD_SORT_ORDER) and the card, hidden
//   LateUpdate() shows the card while the prompt shows (after every game step of the frame, so a
//                prompt asked for this frame is drawn this frame); a new showing starts at five stars

#include "engine/scene/Component.h"

namespace quiver {
class Node;
class TextLabel;
}  // namespace quiver

namespace quiver::sdk {

class RatingCard : public Component {
 public:
  static constexpr int CARD_SORT_ORDER = 1100;         // above the ad overlay's canvas
  static constexpr const char* STAR = "\xE2\x98\x85";  // the black star sign

  void Awake() override;
  void LateUpdate() override;

  // How many stars are picked (1 to 5); Rate sends this many.
  void PickStars(int stars);
  [[nodiscard]] int PickedStars() const { return _stars; }

  // The card's nodes, for tests and screenshots (null before Awake).
  [[nodiscard]] Node* Card() const { return _root; }
  [[nodiscard]] Node* Star(int index) const;  // 0 to 4, left to right
  [[nodiscard]] Node* RateButton() const { return _rate; }
  [[nodiscard]] Node* NotNowButton() const { return _notNow; }

 private:
  static constexpr int STAR_COUNT = 5;

  void Paint();

  Node* _root = nullptr;
  Node* _rate = nullptr;
  Node* _notNow = nullptr;
  Node* _starNodes[STAR_COUNT] = {};
  TextLabel* _starLabels[STAR_COUNT] = {};
  int _stars = STAR_COUNT;
  bool _wasShowing = false;
};

}  // namespace quiver::sdk
