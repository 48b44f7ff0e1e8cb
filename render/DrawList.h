#pragma once
// DrawList: one frame of the world as the GPU will draw it, built on the CPU with no GL at all
// (so it can be tested and measured anywhere).
//
// BuildDrawList walks the MeshRenderers of active nodes in hierarchy order (scenes in load order)
// and groups them:
//   Opaque       one batch per mesh + material, instances in hierarchy order
//   Transparent  glass, sorted far to near from the camera; neighbours with equal mesh and
//                material share a batch, so the sort order is kept exactly
//   Shadows      one blob per shadow caster, on the environment's ground
// A DrawList is meant to be kept and rebuilt every frame: Clear keeps every buffer's capacity, so a
// steady scene builds its lists without allocating. It also keeps the mesh renderers its last
// build found in the tree, in hierarchy order: while the same world's tree keeps its shape (its
// structure stamp: nodes made, moved, switched on or off, destroyed; components added, enabled or
// disabled) the next build reads those again instead of walking every node. What a renderer
// draws (its mesh, surface, shadow) and where (its node's placement) is read afresh every build.

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/camera/CameraState.h"
#include "engine/graphics/Environment.h"
#include "engine/graphics/MeshRenderer.h"

namespace quiver {

class World;

// One placed copy as the GPU gets it: the rows of its 3 x 4 affine placement (the fourth row of a
// model matrix is always 0 0 0 1), then its surface's colour and opacity. The colour rides with
// every copy so that a draw call needs no uniform of its own; the opacity is negated for a surface
// the sun does not light (opacity 0 draws nothing either way).
struct DrawInstance {
  Vec4 Rows[3];
  Vec4 Tint;
  static DrawInstance From(const Mat4& m, const Vec4& tint) {
    return {{Vec4(m[0][0], m[1][0], m[2][0], m[3][0]), Vec4(m[0][1], m[1][1], m[2][1], m[3][1]),
             Vec4(m[0][2], m[1][2], m[2][2], m[3][2])},
            tint};
  }
  static Vec4 TintOf(const Material& surface) {
    return {surface.Color.r, surface.Color.g, surface.Color.b, surface.Lit ? surface.Opacity : -surface.Opacity};
  }
  [[nodiscard]] Vec3 Translation() const { return {Rows[0].w, Rows[1].w, Rows[2].w}; }
  [[nodiscard]] bool Lit() const { return !std::signbit(Tint.a); }
};

struct DrawBatch {
  MeshKind Kind = MeshKind::Box;
  std::shared_ptr<const MeshData> Mesh;  // for Custom
  Material Surface;
  std::vector<DrawInstance> Instances;

  [[nodiscard]] bool Matches(MeshKind kind, const std::shared_ptr<const MeshData>& mesh,
                             const Material& surface) const {
    return Kind == kind && (kind != MeshKind::Custom || Mesh == mesh) && Surface == surface;
  }
};

// A blob shadow: its centre on the ground, its radius and how dark its middle is.
struct ShadowBlob {
  float X = 0.0f;
  float Z = 0.0f;
  float Radius = 0.5f;
  float Strength = 0.4f;
};

class DrawList {
 public:
  void Clear();

  [[nodiscard]] const std::vector<DrawBatch>& Opaque() const { return _opaque; }
  [[nodiscard]] const std::vector<DrawBatch>& Transparent() const { return _transparent; }
  [[nodiscard]] const std::vector<ShadowBlob>& Shadows() const { return _shadows; }
  [[nodiscard]] const EnvironmentSettings& Environment() const { return _environment; }
  [[nodiscard]] size_t InstanceCount() const;

  // -- building (BuildDrawList uses these; tests and tools may too) --
  void SetEnvironment(const EnvironmentSettings& settings) { _environment = settings; }
  void AddOpaque(MeshKind kind, const std::shared_ptr<const MeshData>& mesh, const Material& surface,
                 const Mat4& placement);
  void AddTransparent(MeshKind kind, const std::shared_ptr<const MeshData>& mesh, const Material& surface,
                      const Mat4& placement, float distance);
  void AddShadow(const ShadowBlob& blob) { _shadows.push_back(blob); }
  // Sorts the glass far to near and groups it into batches. Call once after the last Add.
  void FinishTransparent();

 private:
  struct Glass {
    MeshKind Kind;
    const std::shared_ptr<const MeshData>* Mesh;  // into the MeshRenderer, alive while building
    Material Surface;
    DrawInstance Placement;
    float Distance;
  };

  DrawBatch& NewBatch(std::vector<DrawBatch>& into, MeshKind kind, const std::shared_ptr<const MeshData>& mesh,
                      const Material& surface);

  std::vector<DrawBatch> _opaque;
  size_t _lastOpaque = 0;  // the batch the previous instance went to: equal things come in runs
  std::vector<DrawBatch> _transparent;
  std::vector<Glass> _glass;
  std::vector<ShadowBlob> _shadows;
  EnvironmentSettings _environment;
  std::vector<std::vector<DrawInstance>> _spare;  // emptied instance lists, capacity kept

  // The renderers of the active nodes, in hierarchy order, as of a world (its serial: another
  // world may take a gone one's address and reach its stamps) and its structure stamp. Clear
  // leaves them: they depend on the world alone.
  friend void BuildDrawList(const World& world, const CameraState& camera, DrawList& out);
  std::vector<const MeshRenderer*> _renderers;
  uint64_t _renderersWorld = 0;  // 0: none found yet
  uint64_t _renderersStamp = 0;
};

// Rebuilds out for this frame of the world seen from camera.
void BuildDrawList(const World& world, const CameraState& camera, DrawList& out);

}  // namespace quiver
