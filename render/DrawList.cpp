/*
 * Builds one frame's opaque batches, sorted glass and shadow blobs from the world's mesh
 * renderers. BuildDrawList clears the list, takes the environment, refreshes the kept renderer
 * list if the tree changed, then sends each drawable renderer to the opaque or the glass path and
 * adds its shadow. Opaque instances join a batch at once, while glass waits in a list until
 * FinishTransparent sorts and groups it.
 */
#include "render/DrawList.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/core/SortKeepingOrder.h"

namespace quiver {

// Instance lists are emptied and moved to _spare before the batches are destroyed, since
// destroying them in place would free the capacity that NewBatch wants to reuse.
void DrawList::Clear() {
  for (auto* batches : {&_opaque, &_transparent}) {
    for (DrawBatch& b : *batches) {
      b.Instances.clear();
      _spare.push_back(std::move(b.Instances));
    }
    batches->clear();
  }
  _lastOpaque = 0;
  _glass.clear();
  _shadows.clear();
  _environment = EnvironmentSettings{};
}

size_t DrawList::InstanceCount() const {
  size_t n = 0;
  for (const DrawBatch& b : _opaque) n += b.Instances.size();
  for (const DrawBatch& b : _transparent) n += b.Instances.size();
  return n;
}

// The reference points into the vector, so it holds only until another batch is added there.
DrawBatch& DrawList::NewBatch(std::vector<DrawBatch>& into, MeshKind kind, const std::shared_ptr<const MeshData>& mesh,
                              const Material& surface) {
  DrawBatch& b = into.emplace_back();
  b.Kind = kind;
  if (kind == MeshKind::Custom) b.Mesh = mesh;
  b.Surface = surface;
  if (!_spare.empty()) {
    b.Instances = std::move(_spare.back());
    _spare.pop_back();
  }
  return b;
}

void DrawList::AddOpaque(MeshKind kind, const std::shared_ptr<const MeshData>& mesh, const Material& surface,
                         const Mat4& placement) {
  // Tries the last used batch, then searches them all, then makes one. For surfaces A, A, B, A on
  // one mesh, the second A hits the last batch, B opens batch 1 and the final A is found again at
  // index 0. The size test also covers the empty list after Clear.
  if (_lastOpaque >= _opaque.size() || !_opaque[_lastOpaque].Matches(kind, mesh, surface)) {
    auto it = std::find_if(_opaque.begin(), _opaque.end(),
                           [&](const DrawBatch& b) { return b.Matches(kind, mesh, surface); });
    if (it == _opaque.end()) {
      NewBatch(_opaque, kind, mesh, surface);
      _lastOpaque = _opaque.size() - 1;
    } else {
      _lastOpaque = static_cast<size_t>(it - _opaque.begin());
    }
  }
  _opaque[_lastOpaque].Instances.push_back(DrawInstance::From(placement, DrawInstance::TintOf(surface)));
}

void DrawList::AddTransparent(MeshKind kind, const std::shared_ptr<const MeshData>& mesh, const Material& surface,
                              const Mat4& placement, float distance) {
  // Stores the address of the caller's shared_ptr, not a copy, so that pointer must stay in place
  // until FinishTransparent has run.
  _glass.push_back({kind, &mesh, surface, DrawInstance::From(placement, DrawInstance::TintOf(surface)), distance});
}

void DrawList::FinishTransparent() {
  // Stable, so glass at equal distances keeps hierarchy order from frame to frame (no flicker).
  SortKeepingOrder(_glass, [](const Glass& a, const Glass& b) { return a.Distance > b.Distance; });
  for (const Glass& g : _glass) {
    // Compares with the last batch alone, because joining an earlier one would break the far to
    // near order: A, B, A makes three batches.
    if (_transparent.empty() || !_transparent.back().Matches(g.Kind, *g.Mesh, g.Surface)) {
      NewBatch(_transparent, g.Kind, *g.Mesh, g.Surface);
    }
    _transparent.back().Instances.push_back(g.Placement);
  }
  _glass.clear();
}

void BuildDrawList(const World& world, const CameraState& camera, DrawList& out) {
  out.Clear();
  if (const Environment* env = world.FindObjectOfType<Environment>()) out.SetEnvironment(env->Settings);
  // Refers to the list's own copy, which Clear has reset, so a world without an Environment gets
  // the default settings.
  const EnvironmentSettings& settings = out.Environment();
  const Vec3 forward = glm::normalize(camera.Rotation) * Vec3(0, 0, 1);

  // The kept pointers are raw, so this check has to come before the loop below follows them: a
  // destroyed renderer moves the stamp and forces a new walk.
  if (out._renderersWorld != world.Serial() || out._renderersStamp != world.StructureStamp()) {
    // The tree changed shape (or this is another world): find its renderers again. Every one on an
    // active node is kept, drawn or not: switching one on or off moves the stamp, but its waking
    // up does not, so that is looked at every build below.
    out._renderers.clear();
    const SceneManager& scenes = world.Scenes();
    for (int i = 0; i < scenes.LoadedSceneCount(); ++i) {
      scenes.LoadedSceneAt(i).Root().Walk(false, [&](const Node& node) {
        for (const auto& component : node.Components()) {
          if (const auto* r = ComponentCast<MeshRenderer>(component.get())) out._renderers.push_back(r);
        }
        return true;
      });
    }
    out._renderersWorld = world.Serial();
    out._renderersStamp = world.StructureStamp();
  }

  for (const MeshRenderer* r : out._renderers) {
    if (!r->Enabled() || !r->IsAwake()) continue;
    // Skipping here also skips the shadow step, so a custom renderer with nothing to draw casts
    // none.
    if (r->Kind == MeshKind::Custom && (!r->Mesh || r->Mesh->Indices.empty())) continue;
    const Mat4& placement = r->GetNode().LocalToWorld();
    const Vec3 position(placement[3]);
    if (r->Surface.IsTransparent()) {
      if (r->Surface.Opacity > 0.0f) {
        // The distance is measured along the view direction, not straight to the camera, and is
        // negative for glass behind it.
        out.AddTransparent(r->Kind, r->Mesh, r->Surface, placement, glm::dot(position - camera.Position, forward));
      }
    } else {
      out.AddOpaque(r->Kind, r->Mesh, r->Surface, placement);
    }
    if (r->CastsShadow) {
      // The shadow grows softer and fainter as its caster rises, and is gone at the fade height.
      const float height = position.y - settings.GroundHeight;
      // A fade height of zero or less gives fade 1, which turns the shadow off.
      const float fade = settings.ShadowFadeHeight > 0.0f ? height / settings.ShadowFadeHeight : 1.0f;
      if (height > -0.5f && fade < 1.0f) {
        // A caster up to half a unit below the ground has a negative fade, held at 0 here for full
        // strength. With a fade height of 4 and a height of 2, rise is 0.5: the radius grows 1.3
        // times and the strength halves.
        const float rise = std::max(fade, 0.0f);
        out.AddShadow(
            {position.x, position.z, r->ShadowRadius * (1.0f + 0.6f * rise),
             settings.ShadowOpacity * (1.0f - rise) * (r->Surface.IsTransparent() ? r->Surface.Opacity : 1.0f)});
      }
    }
  }
  out.FinishTransparent();
}

}  // namespace quiver
