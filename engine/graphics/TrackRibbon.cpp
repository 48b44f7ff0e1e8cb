/*
 * Turns a line of centre points into a road slab made of flat quads. Points that nearly coincide
 * are dropped, the rest each get a sideways and an upward direction from their neighbours, and
 * consecutive pairs become segments with a surface, raised edges and skirts. Neighbouring segments
 * use the same frame at their common point, so they meet without gaps, yet they share no vertices,
 * which lets each face keep its own normal and colour.
 */
#include "engine/graphics/TrackRibbon.h"

#include <cmath>

#include "engine/core/Log.h"

namespace quiver {
namespace {

// Nine quads of four vertices: the surface, then inner wall, top, outer wall and skirt on each
// side. It must follow the segment loop, or the limit below no longer holds.
constexpr size_t VERTICES_PER_SEGMENT = 36;
// AddQuad keeps vertex indices in 16 bits, so 65535 is the highest. At 36 vertices each, 1820
// whole segments fit.
constexpr size_t MAX_VERTICES = 65536;

struct Frame {
  Vec3 Centre;
  Vec3 Right;
  Vec3 Up;
};

// One flat face; its corners are turned to go counter-clockwise around normal.
void AddQuad(MeshData& m, const Vec3 (&p)[4], Vec3 normal, Vec4 color) {
  const uint16_t a = m.AddVertex(p[0], normal, color);
  const uint16_t b = m.AddVertex(p[1], normal, color);
  const uint16_t c = m.AddVertex(p[2], normal, color);
  const uint16_t d = m.AddVertex(p[3], normal, color);
  // The cross product points to the side from which the corners run counter-clockwise. If that
  // opposes normal, both triangles are reversed, so the mirrored left and right edges can list
  // their corners alike.
  if (glm::dot(glm::cross(p[1] - p[0], p[2] - p[0]), normal) >= 0.0f) {
    m.AddTriangle(a, b, c);
    m.AddTriangle(a, c, d);
  } else {
    m.AddTriangle(a, c, b);
    m.AddTriangle(a, d, c);
  }
}

std::vector<Frame> FramesAlong(const std::vector<Vec3>& points) {
  std::vector<Frame> frames;
  frames.reserve(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    // Direction runs from the previous point to the next, which averages the bend at a corner; the
    // first and last points use their single neighbour.
    const Vec3 ahead = points[i + 1 < points.size() ? i + 1 : i];
    const Vec3 behind = points[i > 0 ? i - 1 : i];
    Vec3 along = ahead - behind;
    // The two neighbours coincide when the track doubles straight back, and normalizing a zero
    // vector would give NaN.
    along = glm::length(along) > 1e-6f ? glm::normalize(along) : Vec3(0, 0, 1);
    Vec3 right = glm::cross(Vec3(0, 1, 0), along);
    // A track straight up or down has no sideways from the world's up: keep the last one.
    if (glm::length(right) < 1e-4f) right = frames.empty() ? Vec3(1, 0, 0) : frames.back().Right;
    right = glm::normalize(right);
    frames.push_back({points[i], right, glm::normalize(glm::cross(along, right))});
  }
  return frames;
}

}  // namespace

MeshData BuildTrackRibbon(const std::vector<Vec3>& centre, const TrackRibbonStyle& style) {
  std::vector<Vec3> points;
  points.reserve(centre.size());
  for (const Vec3& p : centre) {
    // Distance is measured from the last point kept, so a run of tiny steps still adds a point
    // once it has moved far enough.
    if (points.empty() || glm::length(p - points.back()) > 1e-3f) points.push_back(p);
  }
  MeshData m;
  if (points.size() < 2) return m;

  size_t segments = points.size() - 1;
  if (segments * VERTICES_PER_SEGMENT > MAX_VERTICES) {
    segments = MAX_VERTICES / VERTICES_PER_SEGMENT;
    Log::Warning("BuildTrackRibbon: ", points.size(),
                 " centre points are more than one mesh holds; the ribbon stops after ", segments,
                 " segments. Sample the track more coarsely (a point every metre or two is plenty).");
  }
  const std::vector<Frame> frames = FramesAlong(points);
  const float half = 0.5f * style.Width;
  const float edge = style.EdgeWidth;
  const float top = style.EdgeHeight;
  const float low = -style.Thickness;
  m.Positions.reserve(segments * VERTICES_PER_SEGMENT);

  float travelled = 0.0f;
  for (size_t i = 0; i < segments; ++i) {
    const Frame& f0 = frames[i];
    const Frame& f1 = frames[i + 1];
    // A point across the track: side metres to the right, lift metres up.
    auto at = [](const Frame& f, float side, float lift) { return f.Centre + f.Right * side + f.Up * lift; };
    const Vec3 up = glm::normalize(f0.Up + f1.Up);
    const Vec3 right = glm::normalize(f0.Right + f1.Right);

    // The segment's starting distance picks the tone for its whole length, so bands change only at
    // centre points. With 4 m bands, a segment starting at 5 m has floor(1.25) = 1, which is odd,
    // and takes the alternate colour.
    const bool alt = style.BandLength > 0.0f && static_cast<long>(std::floor(travelled / style.BandLength)) % 2 == 1;
    AddQuad(m, {at(f0, -half, 0), at(f0, half, 0), at(f1, half, 0), at(f1, -half, 0)}, up,
            alt ? style.SurfaceAltColor : style.SurfaceColor);
    for (const float s : {-1.0f, 1.0f}) {
      const float inner = s * half;
      const float outer = s * (half + edge);
      AddQuad(m, {at(f0, inner, 0), at(f0, inner, top), at(f1, inner, top), at(f1, inner, 0)}, -s * right,
              style.EdgeColor);
      AddQuad(m, {at(f0, inner, top), at(f0, outer, top), at(f1, outer, top), at(f1, inner, top)}, up, style.EdgeColor);
      AddQuad(m, {at(f0, outer, top), at(f0, outer, 0), at(f1, outer, 0), at(f1, outer, top)}, s * right,
              style.EdgeColor);
      AddQuad(m, {at(f0, outer, 0), at(f0, outer, low), at(f1, outer, low), at(f1, outer, 0)}, s * right,
              style.SkirtColor);
    }
    travelled += glm::length(f1.Centre - f0.Centre);
  }
  return m;
}

}  // namespace quiver
