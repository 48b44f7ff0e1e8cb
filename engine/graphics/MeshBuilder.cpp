#include "engine/graphics/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

namespace quiver::mesh {
namespace {

constexpr float PI = 3.14159265358979f;

// Every builder writes its triangles in whatever order is convenient, then this turns each one so
// that its corners go counter-clockwise around its outward normal (the mean of its vertex
// normals). The renderer culls by that one rule, so no mesh can show its inside by accident.
void OrientTriangles(MeshData& m) {
  for (size_t i = 0; i + 2 < m.Indices.size(); i += 3) {
    const Vec3 a = m.Positions[m.Indices[i]];
    const Vec3 b = m.Positions[m.Indices[i + 1]];
    const Vec3 c = m.Positions[m.Indices[i + 2]];
    const Vec3 face = glm::cross(b - a, c - a);
    const Vec3 outward = m.Normals[m.Indices[i]] + m.Normals[m.Indices[i + 1]] + m.Normals[m.Indices[i + 2]];
    if (glm::dot(face, outward) < 0.0f) std::swap(m.Indices[i + 1], m.Indices[i + 2]);
  }
}

struct Ring {
  float Y;        // height of the ring
  float Radius;   // its radius
  float NormalY;  // the y part of the surface normal (the xz part follows the ring's direction)
};

// A surface of revolution around y through the given rings; segments around, each column with
// its own seam vertex so normals stay smooth.
void Revolve(MeshData& m, const Ring* rings, int ringCount, int segments) {
  const auto base = static_cast<uint16_t>(m.Positions.size());
  for (int r = 0; r < ringCount; ++r) {
    const Ring& ring = rings[r];
    const float side = std::sqrt(std::max(0.0f, 1.0f - ring.NormalY * ring.NormalY));
    for (int s = 0; s <= segments; ++s) {
      const float a = 2.0f * PI * static_cast<float>(s) / static_cast<float>(segments);
      const Vec3 dir(std::cos(a), 0.0f, std::sin(a));
      m.AddVertex(Vec3(dir.x * ring.Radius, ring.Y, dir.z * ring.Radius),
                  glm::normalize(Vec3(dir.x * side, ring.NormalY, dir.z * side)));
    }
  }
  const int columns = segments + 1;
  for (int r = 0; r + 1 < ringCount; ++r) {
    for (int s = 0; s < segments; ++s) {
      const auto i0 = static_cast<uint16_t>(base + r * columns + s);
      const auto i1 = static_cast<uint16_t>(i0 + 1);
      const auto i2 = static_cast<uint16_t>(i0 + columns);
      const auto i3 = static_cast<uint16_t>(i2 + 1);
      if (rings[r].Radius > 0.0f) m.AddTriangle(i0, i1, i2);  // skip slivers at a pole
      if (rings[r + 1].Radius > 0.0f) m.AddTriangle(i1, i3, i2);
    }
  }
}

void Disc(MeshData& m, float y, float radius, float normalY, int segments) {
  const uint16_t centre = m.AddVertex(Vec3(0, y, 0), Vec3(0, normalY, 0));
  for (int s = 0; s <= segments; ++s) {
    const float a = 2.0f * PI * static_cast<float>(s) / static_cast<float>(segments);
    m.AddVertex(Vec3(std::cos(a) * radius, y, std::sin(a) * radius), Vec3(0, normalY, 0));
  }
  for (int s = 0; s < segments; ++s) {
    m.AddTriangle(centre, static_cast<uint16_t>(centre + 1 + s), static_cast<uint16_t>(centre + 2 + s));
  }
}

// Rings of a sphere of the given radius from the bottom pole to the top; with stretch, the upper
// half moves up and the lower half down by it (a capsule), the equator ring appearing twice.
std::vector<Ring> SphereRings(int rings, float radius, float stretch) {
  std::vector<Ring> out;
  for (int r = 0; r <= rings; ++r) {
    const float phi = -0.5f * PI + PI * static_cast<float>(r) / static_cast<float>(rings);
    const float y = std::sin(phi);
    const float rr = r == 0 || r == rings ? 0.0f : std::cos(phi) * radius;
    const float offset = y < -1e-6f ? -stretch : (y > 1e-6f ? stretch : 0.0f);
    if (stretch > 0.0f && std::abs(y) <= 1e-6f) {
      out.push_back({-stretch, rr, 0.0f});
      out.push_back({stretch, rr, 0.0f});
      continue;
    }
    out.push_back({y * radius + offset, rr, y});
  }
  return out;
}

}  // namespace

MeshData Box() {
  MeshData m;
  static const Vec3 NORMALS[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : NORMALS) {
    // Two axes across the face.
    const Vec3 u = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    const Vec3 v = glm::cross(n, u);
    const Vec3 c = n * 0.5f;
    const uint16_t a = m.AddVertex(c - u * 0.5f - v * 0.5f, n);
    const uint16_t b = m.AddVertex(c + u * 0.5f - v * 0.5f, n);
    const uint16_t d = m.AddVertex(c + u * 0.5f + v * 0.5f, n);
    const uint16_t e = m.AddVertex(c - u * 0.5f + v * 0.5f, n);
    m.AddTriangle(a, b, d);
    m.AddTriangle(a, d, e);
  }
  OrientTriangles(m);
  return m;
}

MeshData Sphere(int rings, int segments) {
  MeshData m;
  const std::vector<Ring> r = SphereRings(rings, 0.5f, 0.0f);
  Revolve(m, r.data(), static_cast<int>(r.size()), segments);
  OrientTriangles(m);
  return m;
}

MeshData Capsule(int rings, int segments) {
  MeshData m;
  const std::vector<Ring> r = SphereRings(rings + rings % 2, 0.5f, 0.5f);
  Revolve(m, r.data(), static_cast<int>(r.size()), segments);
  OrientTriangles(m);
  return m;
}

MeshData Cylinder(int segments) {
  MeshData m;
  const Ring side[2] = {{-1.0f, 0.5f, 0.0f}, {1.0f, 0.5f, 0.0f}};
  Revolve(m, side, 2, segments);
  Disc(m, 1.0f, 0.5f, 1.0f, segments);
  Disc(m, -1.0f, 0.5f, -1.0f, segments);
  OrientTriangles(m);
  return m;
}

MeshData Cone(int segments) {
  MeshData m;
  // The side's normal leans up by the slope: rise 1 over run 0.5.
  const float normalY = 0.5f / std::sqrt(1.25f);
  // The tip ring gets a tiny radius rather than 0, so its triangles are not skipped as slivers.
  const Ring side[2] = {{-0.5f, 0.5f, normalY}, {0.5f, 1e-5f, normalY}};
  Revolve(m, side, 2, segments);
  Disc(m, -0.5f, 0.5f, -1.0f, segments);
  OrientTriangles(m);
  return m;
}

MeshData Arrow() {
  static const Vec4 SHAFT(0.86f, 0.72f, 0.48f, 1.0f);
  static const Vec4 HEAD(0.62f, 0.64f, 0.68f, 1.0f);
  static const Vec4 FLETCH(0.92f, 0.18f, 0.16f, 1.0f);
  const Quat alongZ = glm::angleAxis(0.5f * PI, Vec3(1, 0, 0));  // the builders' +y becomes +z
  MeshData m;
  // Shaft: from the nock (z = -0.5) to the head (z = 0.3).
  m.Append(Cylinder(6),
           glm::translate(Mat4(1.0f), Vec3(0, 0, -0.1f)) * glm::mat4_cast(alongZ) *
               glm::scale(Mat4(1.0f), Vec3(0.03f, 0.4f, 0.03f)),
           SHAFT);
  // Head: a cone from z = 0.3 to the tip at z = 0.5.
  m.Append(Cone(8),
           glm::translate(Mat4(1.0f), Vec3(0, 0, 0.4f)) * glm::mat4_cast(alongZ) *
               glm::scale(Mat4(1.0f), Vec3(0.09f, 0.2f, 0.09f)),
           HEAD);
  // Fletching: three vanes at 120 degrees, each a thin double-sided quad near the nock.
  for (int k = 0; k < 3; ++k) {
    const float a = 2.0f * PI * static_cast<float>(k) / 3.0f + 0.5f * PI;
    const Vec3 out(std::cos(a), std::sin(a), 0.0f);
    const Vec3 side = glm::cross(out, Vec3(0, 0, 1));
    const Vec3 corners[4] = {out * 0.012f + Vec3(0, 0, -0.47f), out * 0.05f + Vec3(0, 0, -0.45f),
                             out * 0.05f + Vec3(0, 0, -0.33f), out * 0.012f + Vec3(0, 0, -0.27f)};
    for (const float facing : {1.0f, -1.0f}) {
      const Vec3 n = side * facing;
      const uint16_t v0 = m.AddVertex(corners[0], n, FLETCH);
      const uint16_t v1 = m.AddVertex(corners[1], n, FLETCH);
      const uint16_t v2 = m.AddVertex(corners[2], n, FLETCH);
      const uint16_t v3 = m.AddVertex(corners[3], n, FLETCH);
      m.AddTriangle(v0, v1, v2);
      m.AddTriangle(v0, v2, v3);
    }
  }
  OrientTriangles(m);
  return m;
}

MeshData Quad() {
  MeshData m;
  const Vec3 up(0, 1, 0);
  const uint16_t a = m.AddVertex(Vec3(-0.5f, 0, -0.5f), up);
  const uint16_t b = m.AddVertex(Vec3(0.5f, 0, -0.5f), up);
  const uint16_t c = m.AddVertex(Vec3(0.5f, 0, 0.5f), up);
  const uint16_t d = m.AddVertex(Vec3(-0.5f, 0, 0.5f), up);
  m.AddTriangle(a, b, c);
  m.AddTriangle(a, c, d);
  OrientTriangles(m);
  return m;
}

MeshData BuiltIn(MeshKind kind) {
  switch (kind) {
    case MeshKind::Box:
      return Box();
    case MeshKind::Sphere:
      return Sphere();
    case MeshKind::Capsule:
      return Capsule();
    case MeshKind::Cylinder:
      return Cylinder();
    case MeshKind::Cone:
      return Cone();
    case MeshKind::Arrow:
      return Arrow();
    case MeshKind::Quad:
      return Quad();
    case MeshKind::Custom:
      break;
  }
  return {};
}

}  // namespace quiver::mesh
