#pragma once
// FontAtlas: the glyphs the game's labels use, baked from the two faces into one 8-bit coverage
// texture at start-up (CPU only; UiRenderer uploads it).
//
// Baked once per size: BakeSizeFor picks the pixel height from the canvas scale, so a phone with a
// device pixel ratio of 3 gets glyphs three times as fine as a ratio-1 window. Larger text is
// scaled up from the bake, smaller scaled down (linear filtering).
// The glyph set: printable ASCII plus "÷", "×" and a few signs (GlyphSet()); anything else draws as
// "?". The bold face falls back to the regular one, and a missing font leaves the atlas invalid
// (labels then draw only their sprites).
//
// Coordinates: glyph boxes are relative to the pen on the baseline, in baked pixels, y up. Texture
// v grows downwards through the atlas rows (row 0 is v = 0).

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "render/ui/FontFile.h"

struct stbtt_fontinfo;  // the rasteriser's view of a face (FontAtlas.cpp)

namespace quiver {

struct Glyph {
  float X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;  // box: left, bottom, right, top
  float U0 = 0, V0 = 0, U1 = 0, V1 = 0;  // texture: left, top row, right, bottom row
  float Advance = 0;
};

struct FontMetrics {
  float Ascent = 0;   // above the baseline, baked pixels
  float Descent = 0;  // below it (negative)
  float LineGap = 0;
};

class FontAtlas {
 public:
  [[nodiscard]] static std::span<const char32_t> GlyphSet();
  // Pixel height to bake for interface text at this canvas scale (pixels per reference unit).
  [[nodiscard]] static float BakeSizeFor(float canvasScale);

  // Bakes both faces (bold may be empty: it then uses the regular one). False when the regular
  // face cannot be read or nothing fits.
  bool Bake(const std::vector<uint8_t>& regular, const std::vector<uint8_t>& bold, float pixelHeight);

  [[nodiscard]] bool Valid() const { return _valid; }
  [[nodiscard]] float PixelHeight() const { return _pixelHeight; }
  [[nodiscard]] int Width() const { return _width; }
  [[nodiscard]] int Height() const { return _height; }
  [[nodiscard]] const std::vector<uint8_t>& Pixels() const { return _pixels; }  // Width * Height coverage
  // Changes each bake, so the renderer knows when to upload again.
  [[nodiscard]] int Generation() const { return _generation; }

  // The glyph of a code point ("?" for one outside the set), nullptr when the atlas is invalid.
  [[nodiscard]] const Glyph* Find(FontFace face, char32_t codePoint) const;
  [[nodiscard]] const FontMetrics& Metrics(FontFace face) const { return _metrics[Index(face)]; }

 private:
  [[nodiscard]] static size_t Index(FontFace face) { return face == FontFace::Bold ? 1 : 0; }
  bool TryBake(int width, int height, const stbtt_fontinfo faces[2]);

  bool _valid = false;
  float _pixelHeight = 0;
  int _width = 0;
  int _height = 0;
  int _generation = 0;
  std::vector<uint8_t> _pixels;
  std::array<std::vector<Glyph>, 2> _glyphs;  // in GlyphSet() order
  std::array<FontMetrics, 2> _metrics;
};

}  // namespace quiver
