/*
 * Looks up gate operations in the constant table and works out what an arrow count becomes at a
 * gate.
 */
#include "game/base/GateOperations.h"

#include <string>

#include "game/base/CoinArithmetic.h"

namespace quiver {

const GateOperationRow* FindGateOperation(PassThroughBonus op) {
  for (const GateOperationRow& row : GATE_OPERATIONS) {
    // Points into the constant table, so it stays valid for the whole program and is not to be
    // freed.
    if (row.Op == op) return &row;
  }
  return nullptr;
}

std::optional<PassThroughBonus> GateOperationNamed(std::string_view name) {
  for (const GateOperationRow& row : GATE_OPERATIONS) {
    if (row.Name == name) return row.Op;
  }
  return std::nullopt;
}

std::string_view GateOperationNames() {
  // Built once, on the first call; being static, it keeps the returned view valid.
  static const std::string names = [] {
    std::string joined;
    for (const GateOperationRow& row : GATE_OPERATIONS) {
      if (!joined.empty()) joined += ", ";
      joined += row.Name;
    }
    return joined;
  }();
  return names;
}

GateStep ApplyGate(int32_t count, PassThroughBonus op, int32_t amount) {
  switch (op) {
    case PassThroughBonus::add:
      return {coins::SaturatingAdd(count, amount), GateOutcome::Applied};
    case PassThroughBonus::multiply:
      return {coins::SaturatingMultiply(count, amount), GateOutcome::Applied};
    case PassThroughBonus::substract: {
      // In 64 bits: a removal can never wrap a small count into a huge one.
      const int64_t left = static_cast<int64_t>(count) - static_cast<int64_t>(amount);
      // Exactly 0 counts as running out: 5 - 5 is RanOut, not Applied.
      if (left <= 0) return {0, GateOutcome::RanOut};
      return {coins::Clamp(left), GateOutcome::Applied};
    }
    case PassThroughBonus::divide:
      // Must come before the division, since it also rules out dividing by zero.
      if (amount < 1) return {count, GateOutcome::Refused};
      // 7 by 8 runs out, while 7 by 3 leaves 2, the remainder dropped.
      if (count < amount) return {0, GateOutcome::RanOut};
      return {count / amount, GateOutcome::Applied};
  }
  return {count, GateOutcome::Refused};
}

}  // namespace quiver
