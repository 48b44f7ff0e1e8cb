#pragma once
// FadeGroup: one opacity and two input switches for a node and everything below it.
//
//   Alpha            0 to 1; multiplies down the hierarchy with every group above (values outside
//                    0..1 count as the nearest end)
//   Interactable     whether the controls below take taps; off in any group above turns them off
//   BlocksRaycasts   whether the elements below can be hit at all; off in any group above lets taps
//                    pass through them to whatever lies behind (and they no longer count as "over
//                    the interface")
//
// Alpha does not change hits: an invisible group still blocks while BlocksRaycasts is on. Popups
// that hide switch both flags off themselves.

#include "engine/scene/Component.h"

namespace quiver {

class FadeGroup : public Component {
 public:
  FadeGroup() = default;
  FadeGroup(float alpha, bool interactable, bool blocksRaycasts)
      : Alpha(alpha), Interactable(interactable), BlocksRaycasts(blocksRaycasts) {}

  float Alpha = 1.0f;
  bool Interactable = true;
  bool BlocksRaycasts = true;

  // For tweens through a getter and a setter.
  [[nodiscard]] float GetAlpha() const { return Alpha; }
  void SetAlpha(float alpha) { Alpha = alpha; }
  // The opacity this group actually applies (Alpha held to 0..1; a disabled group applies 1 and
  // lets everything through).
  [[nodiscard]] float EffectiveAlpha() const;
};

}  // namespace quiver
