#include "render/ui/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/Log.h"

// The one translation unit that holds the rasteriser and the rectangle packer.
#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#define STBTT_STATIC
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Weverything"
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wuseless-cast"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_rect_pack.h>
// Our faces are TrueType outlines, so the glyph look-ups that choose between TrueType and CFF
// outlines at run time are routed to TrueType-only forms, and the CFF charstring interpreter never
// reaches the page. The macros add a tag argument: in the rasteriser's own definitions it reads as
// an extra (never passed) parameter, so those become overloads nothing calls, and every call
// inside the rasteriser lands on the forms below. Bake refuses a face without TrueType outlines.
struct TrueTypeOutlines {};
#define stbtt_GetGlyphShape(info, glyph, vertices) stbtt_GetGlyphShape(info, glyph, vertices, TrueTypeOutlines())
#define stbtt_GetGlyphBox(info, glyph, x0, y0, x1, y1) stbtt_GetGlyphBox(info, glyph, x0, y0, x1, y1, TrueTypeOutlines())
// The CFF outline table is never found either, so reading a face leaves out its CFF set-up.
#define stbtt__find_table(data, start, tag) stbtt__find_table(data, start, tag, TrueTypeOutlines())
#include <stb/stb_truetype.h>  // the declarations, for the forms below
// (The names in brackets are not taken for the macros.)
static int(stbtt_GetGlyphShape)(const stbtt_fontinfo* info, int glyph, stbtt_vertex** vertices, TrueTypeOutlines);
static int(stbtt_GetGlyphBox)(const stbtt_fontinfo* info, int glyph, int* x0, int* y0, int* x1, int* y1,
                              TrueTypeOutlines);
static unsigned(stbtt__find_table)(unsigned char* data, unsigned start, const char* tag, TrueTypeOutlines);
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>  // the implementation

static unsigned(stbtt__find_table)(unsigned char* data, unsigned start, const char* tag, TrueTypeOutlines) {
  const bool cff = tag[0] == 'C' && tag[1] == 'F' && tag[2] == 'F' && tag[3] == ' ';
  return cff ? 0 : (stbtt__find_table)(data, start, tag, nullptr);  // the rasteriser's own look-up
}

static int(stbtt_GetGlyphShape)(const stbtt_fontinfo* info, int glyph, stbtt_vertex** vertices, TrueTypeOutlines) {
  return stbtt__GetGlyphShapeTT(info, glyph, vertices);
}

// The rasteriser's own look-up for a TrueType face, as it is.
static int(stbtt_GetGlyphBox)(const stbtt_fontinfo* info, int glyph, int* x0, int* y0, int* x1, int* y1,
                              TrueTypeOutlines) {
  const int g = stbtt__GetGlyfOffset(info, glyph);
  if (g < 0) return 0;
  if (x0) *x0 = ttSHORT(info->data + g + 2);
  if (y0) *y0 = ttSHORT(info->data + g + 4);
  if (x1) *x1 = ttSHORT(info->data + g + 6);
  if (y1) *y1 = ttSHORT(info->data + g + 8);
  return 1;
}
#undef stbtt_GetGlyphShape
#undef stbtt_GetGlyphBox
#undef stbtt__find_table
#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace quiver {

namespace {

// The glyph set is printable ASCII in order, then these: the gate operations and the few signs
// labels use, × ÷ · ° ± € … − and the rating card's ★.
constexpr char32_t FIRST_PRINTABLE = 0x20;
constexpr size_t PRINTABLE_COUNT = 0x7F - 0x20;
constexpr char32_t SIGNS[] = {0xD7u, 0xF7u, 0xB7u, 0xB0u, 0xB1u, 0x20ACu, 0x2026u, 0x2212u, 0x2605u};

// Where a code point stands in the glyph set (past its end for one outside it): a label's letters
// need no search.
size_t SlotOf(char32_t codePoint) {
  if (codePoint - FIRST_PRINTABLE < PRINTABLE_COUNT) return codePoint - FIRST_PRINTABLE;
  size_t slot = PRINTABLE_COUNT;
  for (char32_t sign : SIGNS) {
    if (sign == codePoint) break;
    ++slot;
  }
  return slot;
}

}  // namespace

std::span<const char32_t> FontAtlas::GlyphSet() {
  static constexpr std::array<char32_t, PRINTABLE_COUNT + std::size(SIGNS)> SET = [] {
    std::array<char32_t, PRINTABLE_COUNT + std::size(SIGNS)> set{};
    for (size_t i = 0; i < PRINTABLE_COUNT; ++i) set[i] = FIRST_PRINTABLE + static_cast<char32_t>(i);
    for (size_t i = 0; i < std::size(SIGNS); ++i) set[PRINTABLE_COUNT + i] = SIGNS[i];
    return set;
  }();
  return SET;
}

float FontAtlas::BakeSizeFor(float canvasScale) {
  // Interface text is mostly 48 to 96 reference units tall; bake near the top of that range and
  // keep the atlas within 1024 x 1024 on the densest phones.
  return std::clamp(std::round(80.0f * canvasScale), 24.0f, 96.0f);
}

namespace {

// One face's glyphs into the atlas, through the rasteriser's own gathering, packing and drawing
// steps (what its one-call packing does), with the face read once for every size tried. False when
// a glyph does not fit.
bool PackFace(stbtt_pack_context& pack, const stbtt_fontinfo& info, float pixelHeight, std::vector<int>& codePoints,
              std::vector<stbtt_packedchar>& packed) {
  packed.assign(codePoints.size(), stbtt_packedchar{});
  stbtt_pack_range range{};
  range.font_size = pixelHeight;
  range.array_of_unicode_codepoints = codePoints.data();
  range.num_chars = static_cast<int>(codePoints.size());
  range.chardata_for_range = packed.data();
  std::vector<stbrp_rect> rects(codePoints.size());
  const int count = stbtt_PackFontRangesGatherRects(&pack, &info, &range, 1, rects.data());
  stbtt_PackFontRangesPackRects(&pack, rects.data(), count);
  return stbtt_PackFontRangesRenderIntoRects(&pack, &info, &range, 1, rects.data()) != 0;
}

}  // namespace

bool FontAtlas::Bake(const std::vector<uint8_t>& regular, const std::vector<uint8_t>& bold, float pixelHeight) {
  _valid = false;
  ++_generation;
  _glyphs[0].clear();
  _glyphs[1].clear();
  if (regular.empty()) return false;
  const std::vector<uint8_t>* faces[2] = {&regular, bold.empty() ? &regular : &bold};
  stbtt_fontinfo infos[2]{};  // read once, for every size tried
  for (size_t f = 0; f < 2; ++f) {
    unsigned char* data = const_cast<unsigned char*>(faces[f]->data());  // the rasteriser only reads it
    const int offset = stbtt_GetFontOffsetForIndex(data, 0);
    if (offset >= 0 && stbtt__find_table(data, static_cast<stbtt_uint32>(offset), "glyf", TrueTypeOutlines{}) == 0) {
      Log::Error("FontAtlas: the font has no TrueType outlines (CFF outlines are not drawn); labels are drawn "
                 "without text");
      return false;
    }
    if (offset < 0 || stbtt_InitFont(&infos[f], data, offset) == 0) {
      Log::Error("FontAtlas: the font data is not a TrueType font; labels are drawn without text");
      return false;
    }
  }
  _pixelHeight = std::max(pixelHeight, 4.0f);
  const int sizes[][2] = {{512, 256}, {512, 512}, {1024, 512}, {1024, 1024}, {2048, 1024}, {2048, 2048}};
  for (const auto& size : sizes) {
    if (TryBake(size[0], size[1], infos)) {
      _valid = true;
      return true;
    }
  }
  Log::Error("FontAtlas: the glyphs at ", _pixelHeight,
             " px do not fit a 2048 x 2048 atlas; labels are drawn without text");
  return false;
}

bool FontAtlas::TryBake(int width, int height, const stbtt_fontinfo faces[2]) {
  const std::span<const char32_t> set = GlyphSet();
  std::vector<int> codePoints(set.begin(), set.end());
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  stbtt_pack_context pack;
  if (!stbtt_PackBegin(&pack, pixels.data(), width, height, 0, 1, nullptr)) return false;
  std::array<std::vector<stbtt_packedchar>, 2> packed;
  bool fits = true;
  for (size_t f = 0; f < 2 && fits; ++f) fits = PackFace(pack, faces[f], _pixelHeight, codePoints, packed[f]);
  stbtt_PackEnd(&pack);
  if (!fits) return false;

  for (size_t f = 0; f < 2; ++f) {
    const stbtt_fontinfo& info = faces[f];
    _glyphs[f].resize(codePoints.size());
    const float scale = stbtt_ScaleForPixelHeight(&info, _pixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    _metrics[f] = {static_cast<float>(ascent) * scale, static_cast<float>(descent) * scale,
                   static_cast<float>(gap) * scale};
    for (size_t i = 0; i < codePoints.size(); ++i) {
      float x = 0, y = 0;
      stbtt_aligned_quad q;
      stbtt_GetPackedQuad(packed[f].data(), width, height, static_cast<int>(i), &x, &y, &q, 0);
      Glyph g;
      g.X0 = q.x0;
      g.X1 = q.x1;
      g.Y0 = -q.y1;  // stb's y grows downwards from the baseline
      g.Y1 = -q.y0;
      g.U0 = q.s0;
      g.U1 = q.s1;
      g.V0 = q.t0;
      g.V1 = q.t1;
      g.Advance = packed[f][i].xadvance;
      _glyphs[f][i] = g;
    }
  }
  _width = width;
  _height = height;
  _pixels = std::move(pixels);
  return true;
}

const Glyph* FontAtlas::Find(FontFace face, char32_t codePoint) const {
  if (!_valid) return nullptr;
  const std::vector<Glyph>& glyphs = _glyphs[Index(face)];
  const size_t slot = SlotOf(codePoint);
  return &glyphs[slot < glyphs.size() ? slot : SlotOf(U'?')];
}

}  // namespace quiver
