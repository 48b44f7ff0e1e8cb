#pragma once
// GlassNearFade: thins the gates' glass as the camera comes right up to it. The camera rides a few
// metres behind the swarm, so while the swarm crosses a gate its pane would fill the lower half of
// the picture; faded, the player keeps seeing the road and the arrows go through the colour.
//
// Placed on the level's "Doors" node: at Start it collects the glass of every Door below it and
// the gate's posts (children "PostLeft" and "PostRight" of the Door: near, they stand as a white
// column through the middle of the picture). Each late update it scales each one's opacity by its
// depth ahead of the camera brain's view: its own opacity from FullAt metres on, FaintShare of it
// from FaintAt in, linear between. Whatever the gate itself writes into its glass (its red or blue
// look) is taken as the new own opacity. Look only: the gates' triggers are untouched.

#include <cstdint>
#include <vector>

#include "engine/camera/CameraBrainLookup.h"
#include "engine/core/Math.h"
#include "engine/core/NodeRef.h"
#include "engine/scene/Component.h"

namespace quiver {

class CameraBrain;
class MeshRenderer;

class GlassNearFade : public Component {
 public:
  // The run camera trails the swarm by about 7 m (its distance plus its look-ahead and lag), so a
  // pane the swarm is crossing stands about 7.5 m ahead of it.
  float FullAt = 13.0f;      // metres ahead of the camera
  float FaintAt = 7.5f;      // metres ahead of the camera
  float FaintShare = 0.15f;  // of the pane's own opacity, from FaintAt in

  // The share of its own opacity a pane shows at this depth ahead of the camera.
  [[nodiscard]] float ShareAt(float depth) const;

  void Start() override;
  void LateUpdate() override;

 private:
  struct Pane {
    NodeRef Glass;     // the node of the pane's MeshRenderer
    float Own = 1.0f;  // the opacity the gate gave it
    float Written = -1.0f;
    // That MeshRenderer, once found: a node keeps its first one while it lives (components are only
    // ever added after it, and go only with the node).
    MeshRenderer* Renderer = nullptr;
    // Its share as last worked out, and its node's WorldStamp then: kept while the node and the
    // sight stay as they were (a level waiting at its start moves neither).
    bool Known = false;
    uint32_t Stamp = 0;
    float Share = 1.0f;
  };
  // What every pane's share was worked out from besides its own place.
  struct Sight {
    Vec3 Position{0.0f};
    Quat Rotation = QuatIdentity();
    float FullAt = 0.0f, FaintAt = 0.0f, FaintShare = 0.0f;
  };

  const CameraBrain* FindCamera();

  std::vector<Pane> _panes;
  Sight _sight;
  bool _sighted = false;
  CameraBrainLookup _cameraLookup;
};

}  // namespace quiver
