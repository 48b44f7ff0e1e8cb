#pragma once
// The gate operations in one place: one row each (its name in level files and reports, the sign
// drawn on the gate, whether it takes arrows away) and the one arithmetic the run and the route
// planner both use, so what a bot plans is exactly what the swarm gets.
//
// The arithmetic: add and multiply saturate at the 32-bit end; subtract and divide never go below 0,
// and one that leaves no arrow runs the swarm out; a divide operand below 1 is refused (the count
// stays).
//
// A new operation: its enumerator (GameEnums.h), its row here and its case in ApplyGate (the compiler
// names a missing one); the parser, the validator, the gate's sign and colour and the planner follow.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/base/GameEnums.h"

namespace quiver {

struct GateOperationRow {
  PassThroughBonus Op;
  std::string_view Name;  // in level files, reports and the validator's messages
  std::string_view Sign;  // on the gate's label, before the operand
  bool Reducing;          // takes arrows away: a red gate
};

inline constexpr std::array<GateOperationRow, 4> GATE_OPERATIONS = {{
    {PassThroughBonus::add, "add", "+", false},
    {PassThroughBonus::substract, "substract", "-", true},
    {PassThroughBonus::multiply, "multiply", "x", false},
    {PassThroughBonus::divide, "divide", "\xC3\xB7", true},  // U+00F7 DIVISION SIGN
}};

// The row of op; none for a value outside the enumeration (a cast from a bad number).
[[nodiscard]] const GateOperationRow* FindGateOperation(PassThroughBonus op);
// The operation named `name`; none for any other text (a different case included).
[[nodiscard]] std::optional<PassThroughBonus> GateOperationNamed(std::string_view name);
// "add, substract, multiply, divide": the names in the table's order, for messages.
[[nodiscard]] std::string_view GateOperationNames();

enum class GateOutcome : int32_t {
  Applied,  // the count is the new count
  RanOut,   // the count is 0: the swarm has run out
  Refused,  // nothing happened: a divide below 1, or no such operation
};

struct GateStep {
  int32_t Count = 0;
  GateOutcome Outcome = GateOutcome::Applied;
};

// What `count` arrows become on riding through a gate of op with `amount`.
[[nodiscard]] GateStep ApplyGate(int32_t count, PassThroughBonus op, int32_t amount);

}  // namespace quiver
