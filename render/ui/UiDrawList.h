#pragma once
// UiDrawList: the interface and the world labels of one frame as textured quads, built on the CPU
// (no GL) so it can be tested and measured. UiRenderer draws a list in one draw call: every quad
// carries a mode that picks the picture atlas or the font atlas.
//
//   UiDrawListBuilder builder(font, pictures);
//   builder.BuildWorldLabels(world, camera, screen, list);   // far to near, at their nodes
//   builder.BuildInterface(world, screen, list);             // canvases in draw order
//   builder.BuildInterface(ui.LayoutFor(screen), list, &cache);  // keeping what did not change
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
struct UiElement;
class UiPieceCache;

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
  // The same from what the UiSystem already gave this frame (its layout, its world labels). With a
  // cache (begun on out), a piece (an image, a label) whose inputs are as last frame's is copied
  // from last frame's quads rather than built again.
  void BuildInterface(const std::vector<UiElement>& elements, UiDrawList& out, UiPieceCache* cache = nullptr) const;
  void BuildWorldLabels(const std::vector<const TextLabel*>& labels, const CameraState& camera, Vec2 screen,
                        UiDrawList& out, UiPieceCache* cache = nullptr) const;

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
  // AddLabel, with the boxes left out when boxes is null (the frame's layers need none).
  void PlaceLabel(const TextLabel& label, const UiRect& rect, float lineHeight, float alpha, UiDrawList& out,
                  std::vector<TextRunBox>* boxes) const;

  const FontAtlas& _font;
  const PictureAtlas& _pictures;
};

}  // namespace quiver
