#include "render/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Utf8.h"
#include "render/CameraMatrices.h"
#include "render/ui/UiPieceCache.h"
#include "engine/core/SortKeepingOrder.h"

namespace quiver {
namespace {

constexpr float SPRITE_HEIGHT = 0.9f;  // of the line height
constexpr float SPRITE_GAP = 0.06f;    // of the line height, on each side of a sprite
constexpr float GLYPH_MODE = 1.0f;
constexpr float PICTURE_MODE = 0.0f;

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// One line's items: glyphs of text runs and sprites, split at '\n'.
struct LineItem {
  bool Sprite = false;
  char32_t CodePoint = 0;
  int SpriteIndex = -1;
};

// The items of every line, one after another: line k is Items[Starts[k]] up to the next start.
struct Lines {
  std::vector<LineItem> Items;
  std::vector<size_t> Starts;
  [[nodiscard]] size_t Count() const { return Starts.size(); }
  [[nodiscard]] const LineItem* Begin(size_t k) const { return Items.data() + Starts[k]; }
  [[nodiscard]] const LineItem* End(size_t k) const {
    return Items.data() + (k + 1 < Starts.size() ? Starts[k + 1] : Items.size());
  }
};

// Splits the runs into lines, in a list kept from call to call: every label of every frame is laid
// out through it, and a kept list asks no memory once it is large enough.
const Lines& SplitLines(const std::vector<RichTextRun>& runs) {
  thread_local Lines lines;
  lines.Items.clear();
  lines.Starts.assign(1, 0);
  for (const RichTextRun& run : runs) {
    if (run.Type == RichTextRun::Kind::Sprite) {
      lines.Items.push_back({true, 0, run.SpriteIndex});
      continue;
    }
    size_t i = 0;
    while (i < run.Text.size()) {
      const char32_t cp = DecodeUtf8(run.Text, i);
      if (cp == U'\n') {
        lines.Starts.push_back(lines.Items.size());
      } else if (cp != U'\r') {
        lines.Items.push_back({false, cp, -1});
      }
    }
  }
  return lines;
}

// The key of a piece (an image and a label in one rectangle, either may be missing): everything
// AddImage and PlaceLabel read, the fixed part in one go (four-byte fields only, so there are no
// padding bytes to compare), then the label's text and inline pictures.
struct PieceKey {
  UiRect Rect;
  float Alpha = 0.0f;
  float LineHeight = 0.0f;
  Vec4 ImageColor{0.0f};
  Vec4 LabelColor{0.0f};
  uint32_t ImageSprite = 0;  // the picture plus one; 0: no image
  uint32_t LabelStyle = 0;   // 0: no label; else one bit on, the alignments and the face above it
  uint32_t TextBytes = 0;
  uint32_t Sprites = 0;
};
static_assert(sizeof(PieceKey) == 18 * 4, "a piece's key has no padding");

void AddPieceKey(const UiRect& rect, float alpha, const UiImage* image, const TextLabel* label, float lineHeight,
                 UiPieceCache& cache) {
  PieceKey key;
  key.Rect = rect;
  key.Alpha = alpha;
  if (image) {
    key.ImageColor = image->Color;
    key.ImageSprite = static_cast<uint32_t>(image->Sprite) + 1;
  }
  if (label) {
    key.LineHeight = lineHeight;
    key.LabelColor = label->Color;
    key.LabelStyle = 1u | static_cast<uint32_t>(label->Align) << 1 | static_cast<uint32_t>(label->VerticalAlign) << 8 |
                     static_cast<uint32_t>(label->Bold) << 16;
    key.TextBytes = static_cast<uint32_t>(label->Text.size());
    key.Sprites = static_cast<uint32_t>(label->InlineSprites.size());
  }
  cache.Add(key);
  if (!label) return;
  cache.AddBytes(label->Text.data(), label->Text.size());
  cache.AddBytes(label->InlineSprites.data(), label->InlineSprites.size() * sizeof(Picture));
}

}  // namespace

void UiDrawListBuilder::AddQuad(UiRect box, Vec4 uv, Vec4 color, float mode, UiDrawList& out) const {
  if (color.a <= 0.0f || box.Width() <= 0.0f || box.Height() <= 0.0f) return;
  const uint8_t r = Byte(color.r), g = Byte(color.g), b = Byte(color.b), a = Byte(color.a);
  if (a == 0) return;
  // uv = (u left, v bottom, u right, v top)
  out.Vertices.push_back({box.Min.x, box.Min.y, uv.x, uv.y, r, g, b, a, mode});
  out.Vertices.push_back({box.Max.x, box.Min.y, uv.z, uv.y, r, g, b, a, mode});
  out.Vertices.push_back({box.Max.x, box.Max.y, uv.z, uv.w, r, g, b, a, mode});
  out.Vertices.push_back({box.Min.x, box.Max.y, uv.x, uv.w, r, g, b, a, mode});
}

// [SECTION] images

void UiDrawListBuilder::AddImage(const UiImage& image, const UiRect& rect, float alpha, UiDrawList& out) const {
  const Vec4 color(Vec3(image.Color), image.Color.a * alpha);
  const PictureRegion& region = _pictures.Region(image.Sprite);
  if (region.Border <= 0.0f || image.Sprite == Picture::None) {
    AddQuad(rect, {region.U0, region.V0, region.U1, region.V1}, color, PICTURE_MODE, out);
    return;
  }
  // Nine slices: the corners keep their texel size (shrunk together when the rectangle is smaller
  // than two borders), the edges and the middle stretch.
  const float texel = 1.0f / static_cast<float>(_pictures.Width());
  const float border = std::min({region.Border, rect.Width() * 0.5f, rect.Height() * 0.5f});
  const float bu = region.Border * texel;
  const float xs[4] = {rect.Min.x, rect.Min.x + border, rect.Max.x - border, rect.Max.x};
  const float ys[4] = {rect.Min.y, rect.Min.y + border, rect.Max.y - border, rect.Max.y};
  const float us[4] = {region.U0, region.U0 + bu, region.U1 - bu, region.U1};
  const float vs[4] = {region.V0, region.V0 + bu, region.V1 - bu, region.V1};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      AddQuad({{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}}, {us[i], vs[j], us[i + 1], vs[j + 1]}, color, PICTURE_MODE, out);
    }
  }
}

// [SECTION] text

float UiDrawListBuilder::MeasureLine(const std::vector<RichTextRun>& runs, bool bold, float lineHeight) const {
  float width = 0.0f;
  const FontFace face = bold ? FontFace::Bold : FontFace::Regular;
  const float scale = _font.Valid() ? lineHeight / _font.PixelHeight() : 0.0f;
  const Lines& lines = SplitLines(runs);
  for (size_t k = 0; k < lines.Count(); ++k) {
    float w = 0.0f;
    for (const LineItem* item = lines.Begin(k); item != lines.End(k); ++item) {
      if (item->Sprite) {
        w += lineHeight * (SPRITE_HEIGHT + 2.0f * SPRITE_GAP);
      } else if (const Glyph* g = _font.Find(face, item->CodePoint)) {
        w += g->Advance * scale;
      }
    }
    width = std::max(width, w);
  }
  return width;
}

std::vector<TextRunBox> UiDrawListBuilder::AddLabel(const TextLabel& label, const UiRect& rect, float lineHeight,
                                                    float alpha, UiDrawList& out) const {
  std::vector<TextRunBox> boxes;
  PlaceLabel(label, rect, lineHeight, alpha, out, &boxes);
  return boxes;
}

void UiDrawListBuilder::PlaceLabel(const TextLabel& label, const UiRect& rect, float lineHeight, float alpha,
                                   UiDrawList& out, std::vector<TextRunBox>* boxes) const {
  if (lineHeight <= 0.0f) return;
  const FontFace face = label.Bold ? FontFace::Bold : FontFace::Regular;
  const Vec4 color(Vec3(label.Color), label.Color.a * alpha);
  const float scale = _font.Valid() ? lineHeight / _font.PixelHeight() : 0.0f;
  const FontMetrics metrics =
      _font.Valid() ? _font.Metrics(face) : FontMetrics{lineHeight * 0.8f, -lineHeight * 0.2f, 0};
  const float ascent = _font.Valid() ? metrics.Ascent * scale : metrics.Ascent;
  const float descent = _font.Valid() ? metrics.Descent * scale : metrics.Descent;

  const Lines& lines = SplitLines(label.Runs());
  const float blockHeight = lineHeight * static_cast<float>(lines.Count());
  float top = rect.Max.y;
  if (label.VerticalAlign == TextVerticalAlign::Middle) top = rect.Center().y + blockHeight * 0.5f;
  if (label.VerticalAlign == TextVerticalAlign::Bottom) top = rect.Min.y + blockHeight;

  for (size_t li = 0; li < lines.Count(); ++li) {
    const LineItem* const begin = lines.Begin(li);
    const LineItem* const end = lines.End(li);
    // Line width, for the alignment.
    float width = 0.0f;
    for (const LineItem& item : std::span(begin, end)) {
      if (item.Sprite)
        width += lineHeight * (SPRITE_HEIGHT + 2.0f * SPRITE_GAP);
      else if (const Glyph* g = _font.Find(face, item.CodePoint))
        width += g->Advance * scale;
    }
    float pen = rect.Min.x;
    if (label.Align == TextAlign::Center) pen = rect.Center().x - width * 0.5f;
    if (label.Align == TextAlign::Right) pen = rect.Max.x - width;
    // The line's ascent and descent share its height in the font's proportion.
    const float lineTop = top - lineHeight * static_cast<float>(li);
    const float baseline = lineTop - lineHeight * (ascent / std::max(ascent - descent, 1e-3f));

    TextRunBox textBox{false, {{pen, lineTop - lineHeight}, {pen, lineTop}}};
    for (const LineItem& item : std::span(begin, end)) {
      if (item.Sprite) {
        if (boxes && textBox.Box.Width() > 0.0f) boxes->push_back(textBox);
        const float h = lineHeight * SPRITE_HEIGHT;
        pen += lineHeight * SPRITE_GAP;
        // Centred on the middle of the digits' height.
        const float middle = baseline + ascent * 0.36f;
        const UiRect box{{pen, middle - h * 0.5f}, {pen + h, middle + h * 0.5f}};
        const size_t index = static_cast<size_t>(item.SpriteIndex);
        if (item.SpriteIndex >= 0 && index < label.InlineSprites.size()) {
          const PictureRegion& r = _pictures.Region(label.InlineSprites[index]);
          AddQuad(box, {r.U0, r.V0, r.U1, r.V1}, Vec4(1.0f, 1.0f, 1.0f, color.a), PICTURE_MODE, out);
        }
        if (boxes) boxes->push_back({true, box});
        pen += h + lineHeight * SPRITE_GAP;
        textBox = {false, {{pen, lineTop - lineHeight}, {pen, lineTop}}};
        continue;
      }
      const Glyph* g = _font.Find(face, item.CodePoint);
      if (!g) continue;
      const UiRect box{{pen + g->X0 * scale, baseline + g->Y0 * scale},
                       {pen + g->X1 * scale, baseline + g->Y1 * scale}};
      // Font rows run top to bottom: the box's bottom takes V1.
      AddQuad(box, {g->U0, g->V1, g->U1, g->V0}, color, GLYPH_MODE, out);
      pen += g->Advance * scale;
      textBox.Box.Max.x = pen;
    }
    if (boxes && textBox.Box.Width() > 0.0f) boxes->push_back(textBox);
  }
}

// [SECTION] frames

void UiDrawListBuilder::BuildInterface(World& world, Vec2 screen, UiDrawList& out) const {
  if (const UiSystem* ui = world.FindSystem<UiSystem>()) BuildInterface(ui->LayoutFor(screen), out);
}

void UiDrawListBuilder::BuildInterface(const std::vector<UiElement>& elements, UiDrawList& out,
                                       UiPieceCache* cache) const {
  for (const UiElement& e : elements) {
    if (e.Alpha <= 0.0f) continue;
    const float lineHeight = e.Label ? e.Label->FontSize * e.Scale : 0.0f;
    const auto build = [&] {
      if (e.Image) AddImage(*e.Image, e.Rect, e.Alpha, out);
      if (e.Label) PlaceLabel(*e.Label, e.Rect, lineHeight, e.Alpha, out, nullptr);
    };
    if (!cache) {
      build();
      continue;
    }
    AddPieceKey(e.Rect, e.Alpha, e.Image, e.Label, lineHeight, *cache);
    cache->Piece(out, build);
  }
}

void UiDrawListBuilder::BuildWorldLabels(World& world, const CameraState& camera, Vec2 screen, UiDrawList& out) const {
  if (const UiSystem* ui = world.FindSystem<UiSystem>()) BuildWorldLabels(ui->WorldLabels(), camera, screen, out);
}

void UiDrawListBuilder::BuildWorldLabels(const std::vector<const TextLabel*>& labels, const CameraState& camera,
                                         Vec2 screen, UiDrawList& out, UiPieceCache* cache) const {
  if (screen.y <= 0.0f) return;
  struct Placed {
    const TextLabel* Label;
    Vec2 At;
    float Depth;
    float LineHeight;
    float Alpha;
  };
  thread_local std::vector<Placed> placed;  // kept from frame to frame, as the lines are
  placed.clear();
  const float focal = screen.y * 0.5f / std::tan(glm::radians(camera.FieldOfView) * 0.5f);
  const float minimum =
      CanvasScaleFor(screen, {UiCanvas::REFERENCE_WIDTH, UiCanvas::REFERENCE_HEIGHT}, ScreenMatch::Expand);
  const Mat4 view = ViewMatrix(camera);
  const Mat4 projection = ProjectionMatrix(camera, screen.x / std::max(screen.y, 1.0f));
  for (const TextLabel* label : labels) {
    Vec3 p;
    if (!WorldToScreen(view, projection, screen, label->GetNode().Position(), p)) continue;
    if (p.z < camera.NearClip || p.z > camera.FarClip) continue;
    // Far rows fade out before their minimum size would pile them up near the horizon.
    const float alpha = label->Fade.AlphaAt(p.z);
    if (alpha <= 0.0f) continue;
    const float size = std::max(label->FontSize * focal / p.z, label->MinScreenSize * minimum);
    placed.push_back({label, {p.x, p.y}, p.z, size, alpha});
  }
  SortKeepingOrder(placed, [](const Placed& a, const Placed& b) { return a.Depth > b.Depth; });
  for (const Placed& p : placed) {
    const UiRect at{p.At, p.At};  // a point: the alignment works about it
    const auto build = [&] { PlaceLabel(*p.Label, at, p.LineHeight, p.Alpha, out, nullptr); };
    if (!cache) {
      build();
      continue;
    }
    AddPieceKey(at, p.Alpha, nullptr, p.Label, p.LineHeight, *cache);
    cache->Piece(out, build);
  }
}

}  // namespace quiver
