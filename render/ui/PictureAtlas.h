#pragma once
// PictureAtlas: the interface's pictures (coin, finger, button backgrounds, glass, panels, the
// switch), drawn by code into one RGBA texture at start-up. Nothing is downloaded or read.
//
// Each picture has a region of the atlas and, for the stretchable ones (buttons, panels, glass,
// switch backgrounds), a border: the corners keep their size and the middle stretches (nine
// slices), so a button of any shape keeps round corners.
//
// Rows: row 0 is the bottom of every picture (v grows upwards with the picture's y).

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Picture.h"

namespace quiver {

struct PictureRegion {
  int X = 0, Y = 0;           // bottom-left texel in the atlas
  int Width = 0, Height = 0;  // texels
  float Border = 0;           // texels kept unstretched at each edge (0: stretched whole)
  float U0 = 0, V0 = 0, U1 = 0, V1 = 0;
  [[nodiscard]] float Aspect() const {
    return Height > 0 ? static_cast<float>(Width) / static_cast<float>(Height) : 1.0f;
  }
};

class PictureAtlas {
 public:
  static constexpr int SIZE = 512;

  PictureAtlas();  // draws every picture

  [[nodiscard]] int Width() const { return SIZE; }
  [[nodiscard]] int Height() const { return SIZE; }
  [[nodiscard]] const std::vector<uint8_t>& Pixels() const { return _pixels; }  // RGBA, straight alpha
  [[nodiscard]] const PictureRegion& Region(Picture picture) const;
  // The colour at a texel of a picture (x, y from its bottom left), for tests.
  [[nodiscard]] Vec4 TexelOf(Picture picture, int x, int y) const;

 private:
  std::vector<uint8_t> _pixels;
  std::array<PictureRegion, static_cast<size_t>(Picture::Count)> _regions{};
};

}  // namespace quiver
