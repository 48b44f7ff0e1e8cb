#pragma once
// Small value types of the interface toolkit: screen rectangles and insets, in pixels with the
// origin at the bottom left and y up (the same frame as the pointer positions of Input).

#include "engine/core/Math.h"

namespace quiver {

struct UiRect {
  Vec2 Min{0.0f};
  Vec2 Max{0.0f};

  [[nodiscard]] Vec2 Size() const { return Max - Min; }
  [[nodiscard]] Vec2 Center() const { return (Min + Max) * 0.5f; }
  [[nodiscard]] float Width() const { return Max.x - Min.x; }
  [[nodiscard]] float Height() const { return Max.y - Min.y; }
  // Edges: the left and bottom edges belong to the rectangle, the right and top ones do not, so
  // two rectangles that touch never both claim a point.
  [[nodiscard]] bool Contains(Vec2 p) const { return p.x >= Min.x && p.x < Max.x && p.y >= Min.y && p.y < Max.y; }
  friend bool operator==(const UiRect&, const UiRect&) = default;
};

// Distances in from each edge of the screen (the phone's notch and home bar).
struct UiInsets {
  float Left = 0.0f;
  float Right = 0.0f;
  float Bottom = 0.0f;
  float Top = 0.0f;
  friend bool operator==(const UiInsets&, const UiInsets&) = default;
};

}  // namespace quiver
