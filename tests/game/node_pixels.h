#pragma once
// Offscreen pictures of the interface, read by region: the share of the pixels of a node's screen
// rectangle (as the last drawing laid it out) that pass a test. Screen rectangles have y up from
// the bottom; the picture's rows run down from the top.

#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "render/Image.h"

namespace quiver::testing {

template <class Test>
float Share(const Image& image, const Node& node, Test test) {
  const UiRect rect = node.GetComponent<RectTransform>()->ScreenRect();
  int hits = 0, total = 0;
  for (int y = static_cast<int>(rect.Min.y); y < static_cast<int>(rect.Max.y); ++y) {
    for (int x = static_cast<int>(rect.Min.x); x < static_cast<int>(rect.Max.x); ++x) {
      ++total;
      if (test(image.At(x, image.Height - 1 - y))) ++hits;
    }
  }
  return total ? static_cast<float>(hits) / static_cast<float>(total) : 0.0f;
}

}  // namespace quiver::testing
