/*
 * Passes the mover's presence in the zone on to the JunctionSwitcher: true on every stay callback,
 * false on exit, and nothing while no switcher instance exists.
 */
#include "game/run/PathAnalyzer.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "game/run/JunctionSwitcher.h"

namespace quiver {

void PathAnalyzer::OnTriggerStay(Collider& other) {
  if (!other.GetNode().CompareTag(MOVER_TAG)) return;
  if (JunctionSwitcher::Instance) JunctionSwitcher::Instance->SetBruteLeftRight(true);
}

void PathAnalyzer::OnTriggerExit(Collider& other) {
  if (!other.GetNode().CompareTag(MOVER_TAG)) return;
  if (JunctionSwitcher::Instance) JunctionSwitcher::Instance->SetBruteLeftRight(false);
}

}  // namespace quiver
