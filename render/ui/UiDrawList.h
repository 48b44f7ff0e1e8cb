#pragma once
// UiDrawList: the interface and the world labels of one frame as textured quads, built on the CPU
// (no GL) so it can be tested and measured. UiRenderer draws a list in one draw call per 16384
// quads: every quad carries a mode that picks the picture atlas or the font atlas.
//
//   UiDrawListBuilder builder(font, pictures);
//   builder.BuildWorldLabels(world, camera, screen, list);   // far to near, at their nodes
//   builder.BuildInterface(world, screen, list);             // canvases in draw order
//
// Positions are screen pixels, bottom-left origin. Colours are straight alpha, already multiplied
// by the fade groups above. Fully transparent quads are left out.

#include <cstdint>
#include <vector>

#include "engine/camera/CameraState.h"
#include "engine/core/Math.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiTypes.h"
#include "render/ui/FontAtlas.h"
#include "render/ui/PictureAtlas.h"

namespace quiver {

class World;
class UiImage;

struct UiVertex {
  float X = 0, Y = 0;
  float U = 0, V = 0;
  uint8_t R = 255, G = 255, B = 255, A = 255;
  float Mode = 0;  // 0: picture atlas, 1: font atlas coverage
};

struct UiDrawList {
  std::vector<UiVertex> Vertices;  // four per quad: bottom left, bottom right, top right, top left
  [[nodiscard]] size_t QuadCount() const { return Vertices.size() / 4; }
  void Clear() { Vertices.clear(); }
};

// Where one run of a laid-out label landed (for tests and hit areas).
struct TextRunBox {
  bool Sprite = false;
  UiRect Box;
};

class UiDrawListBuilder {
 public:
  UiDrawListBuilder(const FontAtlas& font, const PictureAtlas& pictures) : _font(font), _pictures(pictures) {}

  void BuildInterface(World& world, Vec2 screen, UiDrawList& out) const;
  void BuildWorldLabels(World& world, const CameraState& camera, Vec2 screen, UiDrawList& out) const;

  // -- pieces --
  void AddImage(const UiImage& image, const UiRect& rect, float alpha, UiDrawList& out) const;
  // Lays the label out in rect with lines lineHeight pixels tall; returns the boxes of its runs
  // (glyph runs one box per line piece, each sprite its own box).
  std::vector<TextRunBox> AddLabel(const TextLabel& label, const UiRect& rect, float lineHeight, float alpha,
                                   UiDrawList& out) const;
  // Width in pixels of one line of runs (no '\n' inside) at this line height.
  [[nodiscard]] float MeasureLine(const std::vector<RichTextRun>& runs, bool bold, float lineHeight) const;

 private:
  void AddQuad(UiRect box, Vec4 uv, Vec4 color, float mode, UiDrawList& out) const;

  const FontAtlas& _font;
  const PictureAtlas& _pictures;
};

}  // namespace quiver
