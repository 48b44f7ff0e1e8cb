#pragma once
// LandscapeCard: the game is laid out for a phone held upright; while the screen is wider than it is
// tall, this card covers it and asks the player to turn the phone upright. The game behind stays
// portrait and takes no taps until the phone is turned back. One per World, on a node of "Main".
//
// Steps:
//   Awake()      builds the canvas (sort order CARD_SORT_ORDER) and the card, hidden
//   LateUpdate() shows the card while the screen is wider than tall, hides it otherwise; shown, it
//                is enlarged to the screen, as a canvas fitted to a landscape screen's height
//                would otherwise draw it as a small stamp

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace quiver {

class Node;
class RectTransform;
class TextLabel;

class LandscapeCard : public Component {
 public:
  static constexpr int CARD_SORT_ORDER = 1200;  // over everything, the ads and the rating card too
  static constexpr const char* TITLE = "Turn your phone upright";
  static constexpr const char* BODY = "Quiver is played in portrait";

  void Awake() override;
  void LateUpdate() override;

  [[nodiscard]] Node* Card() const { return _card; }

 private:
  static constexpr float CONTENT_WIDTH = 1300.0f;  // the widest line's room, reference units
  static constexpr float MAX_ZOOM = 2.4f;          // the card's column then fills most of the height

  // One piece of the card as built, so it can be enlarged from its portrait size.
  struct Part {
    RectTransform* Rect;
    Vec2 Position;
    Vec2 Size;
    TextLabel* Label;
    float FontSize;
  };
  void Fit(Vec2 screen);

  Node* _card = nullptr;
  std::vector<Part> _parts;
  float _zoom = 1.0f;
};

}  // namespace quiver
