/*
 * Paints a set of pictures into one pixel buffer, using maths alone. Each painter measures a
 * texel's signed distance to a few shapes, turns it into coverage, and stacks the coloured layers
 * from back to front. The constructor runs every painter once over its rectangle and records where
 * the picture lies. After that the buffer and the regions are only read, so lookups depend on
 * nothing but the finished constructor.
 */
#include "render/ui/PictureAtlas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Callback.h"

namespace quiver {
namespace {

// A picture's colour at a point of its own area (pixel centres, origin bottom left).
using Paint = Callback<Vec4(Vec2 p, Vec2 size)>;

// Signed distance to a rounded box centred at c with half extents h and corner radius r.
float RoundedBox(Vec2 p, Vec2 c, Vec2 h, float r) {
  // q measures how far p lies beyond the box shrunk by r. The length term counts outside it, the
  // min term gives the negative depth inside. With h = (10, 10), r = 4 and p - c = (10, 0), q is
  // (4, -6) and the result 4 + 0 - 4 = 0, exactly on the edge.
  const Vec2 q = glm::abs(p - c) - h + Vec2(r);
  return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float Disc(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }

// Distance to the segment from a to b, thickened by r. Clamping t to the segment rounds the ends.
// a and b must differ, or the division is 0 / 0.
float Capsule(Vec2 p, Vec2 a, Vec2 b, float r) {
  const Vec2 pa = p - a, ba = b - a;
  const float t = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * t) - r;
}

// Coverage of a shape from its signed distance: one texel of soft edge.
float Cover(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// Blends straight-alpha colours: each is weighted by its share of the result, then divided by the
// total alpha. Half-transparent white over opaque black gives alpha 1 and grey 0.5.
Vec4 Over(Vec4 below, Vec4 above) {
  const float a = above.a + below.a * (1.0f - above.a);
  // Avoids dividing by zero, and keeps the upper layer's colour so that filtering at a soft edge
  // doesn't mix in black.
  if (a <= 0.0f) return Vec4(Vec3(above), 0.0f);
  const Vec3 rgb = (Vec3(above) * above.a + Vec3(below) * below.a * (1.0f - above.a)) / a;
  return Vec4(rgb, a);
}

Vec4 WithAlpha(Vec3 rgb, float a) { return Vec4(rgb, a); }

// A raised rounded button: a darker lip at the bottom, a vertical gradient, a soft top highlight.
Paint Button(Vec3 top, Vec3 bottom, Vec3 lip) {
  return [=](Vec2 p, Vec2 s) {
    const float r = 40.0f;
    const float body = RoundedBox(p, s * 0.5f, s * 0.5f - Vec2(2.0f), r);
    // Raised by 5 and 7 shorter in half height, so the tops meet and the lip shows below: at 128
    // texels high the body spans 2 to 126 and the face 12 to 126.
    const float face = RoundedBox(p, s * 0.5f + Vec2(0, 5), s * 0.5f - Vec2(2.0f, 7.0f), r - 4.0f);
    Vec4 c = WithAlpha(lip, Cover(body));
    const float t = std::clamp(p.y / s.y, 0.0f, 1.0f);
    c = Over(c, WithAlpha(glm::mix(bottom, top, t), Cover(face)));
    return c;
  };
}

Paint Pill(Vec3 fill, Vec3 rim) {
  return [=](Vec2 p, Vec2 s) {
    // The radius equals the half height of the inset box, which makes the ends half circles.
    const float r = s.y * 0.5f - 2.0f;
    Vec4 c = WithAlpha(rim, Cover(RoundedBox(p, s * 0.5f, s * 0.5f - Vec2(2.0f), r)));
    return Over(c, WithAlpha(fill, Cover(RoundedBox(p, s * 0.5f, s * 0.5f - Vec2(6.0f), r - 4.0f))));
  };
}

Vec4 Coin(Vec2 p, Vec2 s) {
  const Vec2 c = s * 0.5f;
  const float r = s.x * 0.5f - 3.0f;
  Vec4 col = WithAlpha({0.72f, 0.45f, 0.05f}, Cover(Disc(p, c, r)));                                      // dark rim
  col = Over(col, WithAlpha({1.0f, 0.80f, 0.15f}, Cover(Disc(p, c, r * 0.86f))));                         // gold face
  // Taking abs() of the distance turns the filled disc into a band around its outline, r * 0.05 to
  // each side.
  col = Over(col, WithAlpha({0.90f, 0.62f, 0.08f}, Cover(std::abs(Disc(p, c, r * 0.62f)) - r * 0.05f)));  // inner ring
  // An embossed bar in the middle and a shine at the top left.
  col = Over(col, WithAlpha({0.90f, 0.62f, 0.08f}, Cover(RoundedBox(p, c, {r * 0.12f, r * 0.38f}, r * 0.1f))));
  col = Over(col, WithAlpha({1.0f, 0.97f, 0.75f}, 0.8f * Cover(Capsule(p, c + Vec2(-r * 0.45f, r * 0.2f),
                                                                       c + Vec2(-r * 0.2f, r * 0.5f), r * 0.07f))));
  return col;
}

Vec4 Finger(Vec2 p, Vec2 s) {
  // A pointing hand seen from the back: the index finger up, the fist below.
  const float w = s.x;
  const float finger = Capsule(p, {w * 0.42f, s.y * 0.55f}, {w * 0.42f, s.y * 0.88f}, w * 0.11f);
  const float fist = RoundedBox(p, {w * 0.52f, s.y * 0.32f}, {w * 0.30f, s.y * 0.22f}, w * 0.14f);
  const float thumb = Capsule(p, {w * 0.22f, s.y * 0.42f}, {w * 0.32f, s.y * 0.30f}, w * 0.08f);
  // The nearest of the three shapes is their union, so the outline runs round the whole hand and
  // not between its parts.
  const float hand = std::min({finger, fist, thumb});
  Vec4 col = WithAlpha({0.20f, 0.20f, 0.22f}, Cover(hand - 4.0f));  // outline
  return Over(col, WithAlpha({1.0f, 1.0f, 1.0f}, Cover(hand)));
}

Vec4 Glass(Vec2 p, Vec2 s) {
  const float d = RoundedBox(p, s * 0.5f, s * 0.5f - Vec2(2.0f), 40.0f);
  // A band from 1 to 5 texels inside the edge. There the layers add up to alpha 0.6 + 0.35 * 0.4 =
  // 0.74.
  const float rim = Cover(std::abs(d + 3.0f) - 2.0f);
  Vec4 col = WithAlpha({1, 1, 1}, 0.35f * Cover(d));
  return Over(col, WithAlpha({1, 1, 1}, 0.6f * rim));
}

Vec4 Panel(Vec2 p, Vec2 s) {
  return WithAlpha({1, 1, 1}, Cover(RoundedBox(p, s * 0.5f, s * 0.5f - Vec2(2.0f), 40.0f)));
}

Vec4 Circle(Vec2 p, Vec2 s) { return WithAlpha({1, 1, 1}, Cover(Disc(p, s * 0.5f, s.x * 0.5f - 2.0f))); }

Vec4 Knob(Vec2 p, Vec2 s) {
  const float r = s.x * 0.5f - 2.0f;
  Vec4 col = WithAlpha({0.55f, 0.55f, 0.58f}, Cover(Disc(p, s * 0.5f, r)));
  // One texel up and 3 smaller, so the grey rim is 4 texels wide at the bottom and 2 at the top.
  return Over(col, WithAlpha({1, 1, 1}, Cover(Disc(p, s * 0.5f + Vec2(0, 1), r - 3.0f))));
}

// A rounded red badge with a white play triangle.
Vec4 Video(Vec2 p, Vec2 s) {
  const Vec2 c = s * 0.5f;
  Vec4 col = WithAlpha({0.62f, 0.10f, 0.12f}, Cover(RoundedBox(p, c, s * 0.5f - Vec2(3.0f), s.y * 0.22f)));
  col = Over(col, WithAlpha({0.92f, 0.22f, 0.22f},
                            Cover(RoundedBox(p, c + Vec2(0, 2), s * 0.5f - Vec2(7.0f, 8.0f), s.y * 0.18f))));
  // The triangle: inside all three edges, pointing right.
  const Vec2 a = c + Vec2(-s.y * 0.16f, s.y * 0.22f), b = c + Vec2(-s.y * 0.16f, -s.y * 0.22f),
             t = c + Vec2(s.y * 0.24f, 0.0f);
  const auto edge = [&p](Vec2 from, Vec2 to) {
    // Unit length makes the cross product below a distance in texels, which Cover needs.
    const Vec2 d = glm::normalize(to - from);
    return (p.x - from.x) * d.y - (p.y - from.y) * d.x;  // > 0 to the right of the edge
  };
  // The edges run clockwise (a, t, b), which puts the inside on the right of each. The largest
  // negated distance is below zero only when p is inside all three.
  const float inside = std::max({-edge(a, t), -edge(t, b), -edge(b, a)});  // < 0 inside
  return Over(col, WithAlpha({1, 1, 1}, Cover(inside)));
}

struct Layout {
  Picture Which;
  int X, Y, W, H;
  float Border;
  Paint Draw;
};

}  // namespace

PictureAtlas::PictureAtlas() : _pixels(static_cast<size_t>(SIZE) * SIZE * 4, 0) {
  // Rectangles must not overlap and must end within SIZE. A button's border of 48 holds its whole
  // bottom corner: the face starts at 12 and has radius 36.
  const Layout layout[] = {
      {Picture::None, 0, 0, 8, 8, 0, [](Vec2, Vec2) { return Vec4(1.0f); }},
      {Picture::Coin, 8, 0, 128, 128, 0, Coin},
      {Picture::Finger, 136, 0, 128, 160, 0, Finger},
      {Picture::ButtonEnabled, 264, 0, 128, 128, 48,
       Button({0.45f, 0.86f, 0.30f}, {0.25f, 0.68f, 0.18f}, {0.13f, 0.42f, 0.10f})},
      {Picture::ButtonDisabled, 392, 0, 120, 128, 48,
       Button({0.78f, 0.78f, 0.80f}, {0.62f, 0.62f, 0.65f}, {0.40f, 0.40f, 0.43f})},
      {Picture::Glass, 0, 168, 128, 128, 48, Glass},
      {Picture::Panel, 128, 168, 128, 128, 48, Panel},
      {Picture::Circle, 256, 168, 128, 128, 0, Circle},
      {Picture::Knob, 384, 168, 96, 96, 0, Knob},
      {Picture::ToggleOn, 0, 300, 160, 80, 38, Pill({0.30f, 0.80f, 0.35f}, {0.16f, 0.50f, 0.20f})},
      {Picture::ToggleOff, 160, 300, 160, 80, 38, Pill({0.70f, 0.70f, 0.73f}, {0.45f, 0.45f, 0.48f})},
      {Picture::Video, 320, 300, 112, 80, 0, Video},
  };
  for (const Layout& l : layout) {
    PictureRegion& r = _regions[static_cast<size_t>(l.Which)];
    r.X = l.X;
    r.Y = l.Y;
    r.Width = l.W;
    r.Height = l.H;
    r.Border = l.Border;
    // Half a texel in, so linear filtering never bleeds a neighbour into the edge.
    r.U0 = (static_cast<float>(l.X) + 0.5f) / SIZE;
    r.V0 = (static_cast<float>(l.Y) + 0.5f) / SIZE;
    // Coin starts at 8 and is 128 wide, so U1 is 135.5 / 512, the centre of its last column.
    r.U1 = (static_cast<float>(l.X + l.W) - 0.5f) / SIZE;
    r.V1 = (static_cast<float>(l.Y + l.H) - 0.5f) / SIZE;
    const Vec2 size(static_cast<float>(l.W), static_cast<float>(l.H));
    for (int y = 0; y < l.H; ++y) {
      for (int x = 0; x < l.W; ++x) {
        const Vec4 c = glm::clamp(l.Draw({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}, size),
                                  Vec4(0.0f), Vec4(1.0f));
        // Rows are SIZE texels long, four bytes each: Finger's texel (0, 1) starts at (512 + 136)
        // * 4 = 2592.
        const size_t i = (static_cast<size_t>(l.Y + y) * SIZE + static_cast<size_t>(l.X + x)) * 4;
        for (int k = 0; k < 4; ++k)
          _pixels[i + static_cast<size_t>(k)] = static_cast<uint8_t>(c[k] * 255.0f + 0.5f);  // c is in [0, 1]
      }
    }
  }
}

const PictureRegion& PictureAtlas::Region(Picture picture) const {
  const size_t i = static_cast<size_t>(picture);
  // A value outside the table, negative ones included since they wrap to a huge size_t, gets the
  // first region.
  return i < _regions.size() ? _regions[i] : _regions[0];
}

Vec4 PictureAtlas::TexelOf(Picture picture, int x, int y) const {
  const PictureRegion& r = Region(picture);
  // Coordinates outside the picture read its nearest edge texel, never a neighbour's. The picture
  // needs a row in the layout, as std::clamp requires a width and height of at least 1.
  x = std::clamp(x, 0, r.Width - 1);
  y = std::clamp(y, 0, r.Height - 1);
  const size_t i = (static_cast<size_t>(r.Y + y) * SIZE + static_cast<size_t>(r.X + x)) * 4;
  return Vec4(_pixels[i], _pixels[i + 1], _pixels[i + 2], _pixels[i + 3]) / 255.0f;
}

}  // namespace quiver
