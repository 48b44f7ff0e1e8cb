#include "game/run/Door.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/TextLabel.h"
#include "game/services/RemoteConfigAPI.h"

namespace quiver {

Door::Door() { OnDoorHit.Subscribe([](Door&, PassThroughBonus, int32_t) {}); }

void Door::Awake() {
  ApplyLook();
  if (RemoteConfigAPI::ARE_ALL_GATES_BLUE() && Glass) Glass->Surface = Blue;
}

void Door::OnTriggerEnter(Collider& /*other*/) { OnDoorHit.Raise(*this, Bonus, Amount); }

void Door::ApplyLook() {
  if (Label) Label->SetText(std::string(GetSign(Bonus)) + std::to_string(Amount));
  if (Glass) {
    const bool reducing = Bonus == PassThroughBonus::substract || Bonus == PassThroughBonus::divide;
    Glass->Surface = reducing ? Red : Blue;
  }
}

std::string_view Door::GetSign(PassThroughBonus bonus) {
  switch (bonus) {
    case PassThroughBonus::add: return "+";
    case PassThroughBonus::substract: return "-";
    case PassThroughBonus::multiply: return "x";
    case PassThroughBonus::divide: return "\xC3\xB7";  // U+00F7 DIVISION SIGN
  }
  Log::Error("Door::GetSign: argument \"bonus\" is out of range (", static_cast<int32_t>(bonus),
             "); a gate's operation must be add 0, substract 1, multiply 2 or divide 3");
  return {};
}

}  // namespace quiver
