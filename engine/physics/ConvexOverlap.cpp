#include "engine/physics/ConvexOverlap.h"

#include <cmath>
#include <limits>

namespace quiver {
namespace {

// Points of the current simplex (at most four) of the hulls' difference.
struct Simplex {
  Vec3 P[4];
  int N = 0;
};

Vec3 Support(PointHull hull, Vec3 direction) {
  int best = 0;
  float bestDot = glm::dot(hull.Points[0], direction);
  for (int i = 1; i < hull.Count; ++i) {
    const float d = glm::dot(hull.Points[i], direction);
    if (d > bestDot) {
      bestDot = d;
      best = i;
    }
  }
  return hull.Points[best];
}

// Each Closest* returns the point of its simplex nearest the origin and writes into `out` the
// smallest set of its corners whose hull still holds that point.

Vec3 ClosestOnSegment(Vec3 a, Vec3 b, Simplex& out) {
  const Vec3 ab = b - a;
  const float t = -glm::dot(a, ab);
  const float len2 = glm::dot(ab, ab);
  if (t <= 0.0f || len2 <= 0.0f) {
    out.P[0] = a;
    out.N = 1;
    return a;
  }
  if (t >= len2) {
    out.P[0] = b;
    out.N = 1;
    return b;
  }
  out.P[0] = a;
  out.P[1] = b;
  out.N = 2;
  return a + ab * (t / len2);
}

Vec3 ClosestOnTriangle(Vec3 a, Vec3 b, Vec3 c, Simplex& out) {
  // Voronoi regions of the corners, then the edges, then the face (origin as the query point).
  const Vec3 ab = b - a;
  const Vec3 ac = c - a;
  const float d1 = -glm::dot(ab, a);
  const float d2 = -glm::dot(ac, a);
  if (d1 <= 0.0f && d2 <= 0.0f) {
    out.P[0] = a;
    out.N = 1;
    return a;
  }
  const float d3 = -glm::dot(ab, b);
  const float d4 = -glm::dot(ac, b);
  if (d3 >= 0.0f && d4 <= d3) {
    out.P[0] = b;
    out.N = 1;
    return b;
  }
  const float vc = d1 * d4 - d3 * d2;
  if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return ClosestOnSegment(a, b, out);
  const float d5 = -glm::dot(ab, c);
  const float d6 = -glm::dot(ac, c);
  if (d6 >= 0.0f && d5 <= d6) {
    out.P[0] = c;
    out.N = 1;
    return c;
  }
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return ClosestOnSegment(a, c, out);
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) return ClosestOnSegment(b, c, out);
  const float sum = va + vb + vc;
  if (!(sum > 0.0f)) {
    // A flat (collinear) triangle: the nearest of its edges.
    Simplex s1, s2;
    const Vec3 p0 = ClosestOnSegment(a, b, out);
    const Vec3 p1 = ClosestOnSegment(a, c, s1);
    const Vec3 p2 = ClosestOnSegment(b, c, s2);
    Vec3 best = p0;
    if (glm::dot(p1, p1) < glm::dot(best, best)) {
      best = p1;
      out = s1;
    }
    if (glm::dot(p2, p2) < glm::dot(best, best)) {
      best = p2;
      out = s2;
    }
    return best;
  }
  out.P[0] = a;
  out.P[1] = b;
  out.P[2] = c;
  out.N = 3;
  return a + ab * (vb / sum) + ac * (vc / sum);
}

// Sets `inside` when the origin lies within the tetrahedron.
Vec3 ClosestInTetrahedron(const Simplex& s, Simplex& out, bool& inside) {
  static constexpr int FACES[4][4] = {{0, 1, 2, 3}, {0, 2, 3, 1}, {0, 3, 1, 2}, {1, 3, 2, 0}};
  float best = std::numeric_limits<float>::max();
  Vec3 closest{0.0f};
  bool outsideAny = false;
  for (const auto& f : FACES) {
    const Vec3 p = s.P[f[0]], q = s.P[f[1]], r = s.P[f[2]], opposite = s.P[f[3]];
    const Vec3 normal = glm::cross(q - p, r - p);
    const float originSide = -glm::dot(p, normal);
    const float oppositeSide = glm::dot(opposite - p, normal);
    const Vec3 toOpposite = opposite - p;
    // A nearly flat tetrahedron has no trustworthy sides: test every face.
    const bool flat =
        oppositeSide * oppositeSide <= 1e-10f * glm::dot(normal, normal) * glm::dot(toOpposite, toOpposite);
    if (!flat && originSide * oppositeSide >= 0.0f) continue;
    outsideAny = true;
    Simplex face;
    const Vec3 point = ClosestOnTriangle(p, q, r, face);
    const float d2 = glm::dot(point, point);
    if (d2 < best) {
      best = d2;
      closest = point;
      out = face;
    }
  }
  inside = !outsideAny;
  if (inside) {
    out = s;
    return Vec3(0.0f);
  }
  return closest;
}

}  // namespace

bool HullsWithin(PointHull a, PointHull b, float distance) {
  if (a.Count <= 0 || b.Count <= 0) return false;
  const float reach = distance > 0.0f ? distance : 0.0f;
  // A hair of slack so that shapes exactly touching count as touching despite rounding.
  const float reach2 = reach * reach * (1.0f + 1e-5f) + 1e-12f;

  Simplex simplex;
  simplex.P[0] = a.Points[0] - b.Points[0];
  simplex.N = 1;
  Vec3 v = simplex.P[0];
  for (int iteration = 0; iteration < 64; ++iteration) {
    const float vv = glm::dot(v, v);
    if (vv <= reach2) return true;  // v is a point of the difference: an upper bound on the distance
    const Vec3 w = Support(a, -v) - Support(b, v);
    const float vw = glm::dot(v, w);
    if (vw > 0.0f && vw * vw > reach2 * vv) return false;  // a separating plane farther than reach
    if (vv - vw <= 1e-6f * vv) return false;               // no more progress: |v| is the distance
    for (int i = 0; i < simplex.N; ++i) {
      if (simplex.P[i] == w) return false;  // the same corner again: converged
    }
    simplex.P[simplex.N++] = w;
    Simplex reduced;
    switch (simplex.N) {
      case 2:
        v = ClosestOnSegment(simplex.P[0], simplex.P[1], reduced);
        break;
      case 3:
        v = ClosestOnTriangle(simplex.P[0], simplex.P[1], simplex.P[2], reduced);
        break;
      default: {
        bool inside = false;
        v = ClosestInTetrahedron(simplex, reduced, inside);
        if (inside) return true;
        break;
      }
    }
    simplex = reduced;
  }
  return glm::dot(v, v) <= reach2;
}

}  // namespace quiver
