#pragma once
// MeshData: triangle geometry on the CPU, the form every mesh takes before the renderer uploads it.
// Built in code (MeshBuilder, TrackRibbon), shared by MeshRenderer components through a
// shared_ptr, and uploaded by the renderer on first use. Change a mesh after it was drawn only by
// building a new MeshData (or bumping Revision), so the renderer knows to upload it again.
//
// Vertex colours multiply the material colour: one mesh can carry several tones (an arrow's
// shaft, head and fletching; a track's surface and edges) and still draw in one call.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace quiver {

struct MeshData {
  std::vector<Vec3> Positions;
  std::vector<Vec3> Normals;      // one per position, unit length
  std::vector<Vec4> Colors;       // one per position; white when the mesh has one tone
  std::vector<uint16_t> Indices;  // triangles, counter-clockwise seen from outside
  uint32_t Revision = 0;

  [[nodiscard]] size_t VertexCount() const { return Positions.size(); }
  [[nodiscard]] size_t TriangleCount() const { return Indices.size() / 3; }

  // Adds one vertex and returns its index.
  uint16_t AddVertex(Vec3 position, Vec3 normal, Vec4 color = Vec4(1.0f)) {
    Positions.push_back(position);
    Normals.push_back(normal);
    Colors.push_back(color);
    return static_cast<uint16_t>(Positions.size() - 1);
  }
  void AddTriangle(uint16_t a, uint16_t b, uint16_t c) {
    Indices.push_back(a);
    Indices.push_back(b);
    Indices.push_back(c);
  }
  // Appends other, placed by transform, tinted by color.
  void Append(const MeshData& other, const Mat4& transform = Mat4(1.0f), Vec4 color = Vec4(1.0f));
};

}  // namespace quiver
