#pragma once
// MeshRenderer: what the renderer draws for a node. A mesh (a built-in kind or the node's own
// MeshData), a material, and whether a soft blob shadow lies on the ground under it.
//
// The renderer walks MeshRenderers of active nodes in hierarchy order each frame and batches
// those that share mesh and material, so thousands of equal arrows cost a handful of draw calls.
// A material with Opacity below 1 is glass: drawn after everything opaque, far to near.

#include <memory>

#include "engine/graphics/MeshData.h"
#include "engine/graphics/MeshKind.h"
#include "engine/scene/Component.h"

namespace quiver {

struct Material {
  Vec3 Color{1.0f};      // multiplies the mesh's vertex colours
  float Opacity = 1.0f;  // 1 opaque; below 1 blended (tinted glass)
  bool Lit = true;       // false: flat colour, no light or shade (glow, decals)

  [[nodiscard]] bool IsTransparent() const { return Opacity < 0.999f; }
  friend bool operator==(const Material&, const Material&) = default;
};

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(MeshKind kind, Material material = {}) : Kind(kind), Surface(material) {}
  MeshRenderer(std::shared_ptr<const MeshData> mesh, Material material = {})
      : Kind(MeshKind::Custom), Mesh(std::move(mesh)), Surface(material) {}

  MeshKind Kind = MeshKind::Box;
  std::shared_ptr<const MeshData> Mesh;  // drawn when Kind is Custom
  Material Surface;
  bool CastsShadow = false;   // a soft dark disc on the ground below the node
  float ShadowRadius = 0.5f;  // metres, at the node's own height above the ground
};

}  // namespace quiver
