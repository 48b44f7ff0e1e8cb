/*
 * Latches alreadyHit before raising, so an entry made during the handlers raises nothing more.
 */
#include "game/run/FinishLine.h"

namespace quiver {

FinishLine::FinishLine() {
  OnFinishLinePassed.Subscribe([] {});
}

void FinishLine::OnTriggerEnter(Collider& /*other*/) {
  if (alreadyHit) return;
  alreadyHit = true;
  OnFinishLinePassed.Raise();
}

}  // namespace quiver
