/*
 * Decides whether a control takes taps now, from its own state and the fade groups around it.
 */
#include "engine/ui/UiControl.h"

#include "engine/scene/Node.h"
#include "engine/ui/FadeGroup.h"

namespace quiver {

bool UiControl::IsInteractable() const {
  if (!Interactable || !IsActiveAndEnabled()) return false;
  for (const Node* n = &GetNode(); n; n = n->Parent()) {
    for (const FadeGroup* group : n->GetComponents<FadeGroup>()) {
      // A disabled group has no say.
      if (group->Enabled() && !group->Interactable) return false;
    }
  }
  return true;
}

}  // namespace quiver
