/*
 * Each trigger callback is a one-way latch, set before its event is raised, so a handler that
 * re-enters cannot raise it twice.
 */
#include "game/levelend/MultiplierPlatform.h"

namespace quiver {

MultiplierPlatform::MultiplierPlatform() {
  OnHit.Subscribe([] {});
  OnExit.Subscribe([] {});
}

void MultiplierPlatform::OnTriggerEnter(Collider& /*other*/) {
  if (_isHit) return;
  _isHit = true;
  OnHit.Raise();
}

void MultiplierPlatform::OnTriggerExit(Collider& /*other*/) {
  if (_isExited) return;
  _isExited = true;
  OnExit.Raise();
}

}  // namespace quiver
