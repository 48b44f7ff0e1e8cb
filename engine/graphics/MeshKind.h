#pragma once
// The meshes every renderer knows without being given geometry. Custom: the MeshRenderer carries
// its own MeshData (a track ribbon, anything built at load time).

#include <cstdint>

namespace quiver {

enum class MeshKind : uint8_t { Box, Sphere, Capsule, Cylinder, Cone, Arrow, Quad, Custom };

inline constexpr int BUILT_IN_MESH_COUNT = 7;  // every kind before Custom

[[nodiscard]] constexpr const char* MeshKindName(MeshKind kind) {
  switch (kind) {
    case MeshKind::Box:
      return "Box";
    case MeshKind::Sphere:
      return "Sphere";
    case MeshKind::Capsule:
      return "Capsule";
    case MeshKind::Cylinder:
      return "Cylinder";
    case MeshKind::Cone:
      return "Cone";
    case MeshKind::Arrow:
      return "Arrow";
    case MeshKind::Quad:
      return "Quad";
    case MeshKind::Custom:
      return "Custom";
  }
  return "?";
}

}  // namespace quiver
