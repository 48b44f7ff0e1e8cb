#include "render/ui/FontAtlas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

// The one translation unit that holds the rasteriser and the rectangle packer.
#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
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
#endif
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>
#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace quiver {

const std::vector<char32_t>& FontAtlas::GlyphSet() {
  static const std::vector<char32_t> set = [] {
    std::vector<char32_t> s;
    for (char32_t c = 0x20; c < 0x7F; ++c) s.push_back(c);
    // Gate operations and the few signs labels use: × ÷ · ° ± € … − and the rating card's ★
    for (char32_t c : {0xD7u, 0xF7u, 0xB7u, 0xB0u, 0xB1u, 0x20ACu, 0x2026u, 0x2212u, 0x2605u}) s.push_back(c);
    return s;
  }();
  return set;
}

float FontAtlas::BakeSizeFor(float canvasScale) {
  // Interface text is mostly 48 to 96 reference units tall; bake near the top of that range and
  // keep the atlas within 1024 x 1024 on the densest phones.
  return std::clamp(std::round(80.0f * canvasScale), 24.0f, 96.0f);
}

bool FontAtlas::Bake(const std::vector<uint8_t>& regular, const std::vector<uint8_t>& bold, float pixelHeight) {
  _valid = false;
  ++_generation;
  _glyphs[0].clear();
  _glyphs[1].clear();
  if (regular.empty()) return false;
  const std::vector<uint8_t>* faces[2] = {&regular, bold.empty() ? &regular : &bold};
  for (const std::vector<uint8_t>* face : faces) {
    stbtt_fontinfo info;
    if (stbtt_InitFont(&info, face->data(), stbtt_GetFontOffsetForIndex(face->data(), 0)) == 0) {
      Log::Error("FontAtlas: the font data is not a TrueType font; labels are drawn without text");
      return false;
    }
  }
  _pixelHeight = std::max(pixelHeight, 4.0f);
  const int sizes[][2] = {{512, 256}, {512, 512}, {1024, 512}, {1024, 1024}, {2048, 1024}, {2048, 2048}};
  for (const auto& size : sizes) {
    if (TryBake(size[0], size[1], faces)) {
      _valid = true;
      return true;
    }
  }
  Log::Error("FontAtlas: the glyphs at ", _pixelHeight,
             " px do not fit a 2048 x 2048 atlas; labels are drawn without text");
  return false;
}

bool FontAtlas::TryBake(int width, int height, const std::vector<uint8_t>* faces[2]) {
  const std::vector<char32_t>& set = GlyphSet();
  std::vector<int> codePoints(set.begin(), set.end());
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  stbtt_pack_context pack;
  if (!stbtt_PackBegin(&pack, pixels.data(), width, height, 0, 1, nullptr)) return false;
  std::array<std::vector<stbtt_packedchar>, 2> packed;
  bool fits = true;
  for (size_t f = 0; f < 2 && fits; ++f) {
    packed[f].resize(codePoints.size());
    stbtt_pack_range range{};
    range.font_size = _pixelHeight;
    range.array_of_unicode_codepoints = codePoints.data();
    range.num_chars = static_cast<int>(codePoints.size());
    range.chardata_for_range = packed[f].data();
    fits = stbtt_PackFontRanges(&pack, faces[f]->data(), 0, &range, 1) != 0;
  }
  stbtt_PackEnd(&pack);
  if (!fits) return false;

  for (size_t f = 0; f < 2; ++f) {
    stbtt_fontinfo info;
    stbtt_InitFont(&info, faces[f]->data(), stbtt_GetFontOffsetForIndex(faces[f]->data(), 0));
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
      _glyphs[f][set[i]] = g;
    }
  }
  _width = width;
  _height = height;
  _pixels = std::move(pixels);
  return true;
}

const Glyph* FontAtlas::Find(FontFace face, char32_t codePoint) const {
  if (!_valid) return nullptr;
  const auto& glyphs = _glyphs[Index(face)];
  auto it = glyphs.find(codePoint);
  if (it == glyphs.end()) it = glyphs.find(U'?');
  return it == glyphs.end() ? nullptr : &it->second;
}

}  // namespace quiver
