/*
 * Merges one mesh into another by copying its vertices through a transform and shifting its
 * indices past those already there.
 */
#include "engine/graphics/MeshData.h"

#include <cassert>

namespace quiver {

void MeshData::Append(const MeshData& other, const Mat4& transform, Vec4 color) {
  assert(Positions.size() + other.Positions.size() <= 65536 && "MeshData: too many vertices for 16-bit indices");
  // Taken before any vertex is pushed: with 10 vertices here, other's index 3 becomes 13.
  const auto base = static_cast<uint16_t>(Positions.size());
  // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2 turns (1,
  // 1, 0) into (0.5, 1, 0), normalised below.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  for (size_t i = 0; i < other.Positions.size(); ++i) {
    const Vec3 n = normalMatrix * other.Normals[i];
    const float len = glm::length(n);
    Positions.push_back(Vec3(transform * Vec4(other.Positions[i], 1.0f)));
    Normals.push_back(len > 0.0f ? n / len : Vec3(0, 1, 0));
    Colors.push_back(other.Colors[i] * color);
  }
  // A mirroring transform turns every triangle inside out: swap two corners to keep them facing out.
  const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
  for (size_t i = 0; i + 2 < other.Indices.size(); i += 3) {
    const auto a = static_cast<uint16_t>(base + other.Indices[i]);
    const auto b = static_cast<uint16_t>(base + other.Indices[i + 1]);
    const auto c = static_cast<uint16_t>(base + other.Indices[i + 2]);
    if (mirrored)
      AddTriangle(a, c, b);
    else
      AddTriangle(a, b, c);
  }
  // AddVertex and AddTriangle leave Revision alone, so it rises once per Append.
  ++Revision;
}

}  // namespace quiver
