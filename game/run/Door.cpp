/*
 * Shows a gate's operation as text and glass colour, and passes each trigger entry on to listeners
 * without filtering it. Sign and colour both come from the row that FindGateOperation returns for
 * Bonus.
 */
#include "game/run/Door.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/TextLabel.h"
#include "game/base/GateOperations.h"
#include "game/services/RemoteConfigAPI.h"

namespace quiver {

Door::Door() {
  OnDoorHit.Subscribe([](Door&, PassThroughBonus, int32_t) {});
}

void Door::Awake() {
  ApplyLook();
  // Has to follow ApplyLook, which would otherwise put the operation's own colour back.
  if (RemoteConfigAPI::ARE_ALL_GATES_BLUE() && Glass) Glass->Surface = Blue;
}

void Door::OnTriggerEnter(Collider& /*other*/) { OnDoorHit.Raise(*this, Bonus, Amount); }

void Door::ApplyLook() {
  if (Label) Label->SetText(std::string(GetSign(Bonus)) + std::to_string(Amount));
  if (Glass) {
    const GateOperationRow* row = FindGateOperation(Bonus);
    // An unknown operation has no row and gets Blue.
    Glass->Surface = row && row->Reducing ? Red : Blue;
  }
}

std::string_view Door::GetSign(PassThroughBonus bonus) {
  if (const GateOperationRow* row = FindGateOperation(bonus)) return row->Sign;
  Log::Error("Door::GetSign: argument \"bonus\" is out of range (", static_cast<int32_t>(bonus),
             "); a gate's operation must be one of ", GateOperationNames());
  return {};
}

}  // namespace quiver
