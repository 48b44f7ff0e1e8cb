#pragma once
// LocalPositionClamp: keeps its node's local position within per-axis limits. It clamps after
// every Update (in LateUpdate) and whenever Apply is called (ManualTranslate calls it right after
// each move). An axis is limited only when its Limited flag is set; Min above Max is bad level
// data and is read as the two swapped.

#include "engine/scene/Component.h"

namespace quiver {

struct AxisLimit {
  bool Limited = false;
  float Min = -1.0f;
  float Max = 1.0f;
};

class LocalPositionClamp : public Component {
 public:
  AxisLimit X{true, -1.0f, 1.0f};  // the swarm's mover: sideways within -1 .. 1
  AxisLimit Y;
  AxisLimit Z;

  // Clamps the node's local position now (nothing when disabled or the node is inactive).
  void Apply();

  void LateUpdate() override { Apply(); }
};

}  // namespace quiver
