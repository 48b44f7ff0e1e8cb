#include "game/content/level/LevelLayout.h"

#include <cmath>

#include "game/base/EnumNames.h"
#include "game/base/GateOperations.h"

namespace quiver::LevelLayout {

std::optional<size_t> FindTrack(const LevelFile& level, std::string_view name) {
  if (name.empty()) return StartTrack(level);
  for (size_t i = 0; i < level.Tracks.size(); ++i) {
    if (level.Tracks[i].Name == name) return i;
  }
  return std::nullopt;
}

std::optional<size_t> StartTrack(const LevelFile& level) {
  if (level.StartTrack.empty()) {
    if (level.Tracks.empty()) return std::nullopt;
    return size_t{0};
  }
  for (size_t i = 0; i < level.Tracks.size(); ++i) {
    if (level.Tracks[i].Name == level.StartTrack) return i;
  }
  return std::nullopt;
}

std::optional<PassThroughBonus> ParseOperation(std::string_view name) { return GateOperationNamed(name); }

std::optional<EnemyType> ParseEnemyKind(std::string_view name) { return ValueNamed(ENEMY_TYPE_NAMES, name); }

std::optional<SplineDirection> ParseRideDirection(std::string_view name) {
  if (name == "forward") return SplineDirection::Forward;
  if (name == "backward") return SplineDirection::Backward;
  return std::nullopt;
}

const char* OperationName(PassThroughBonus bonus) {
  // The table's names are literals, so their data ends in a terminating zero.
  const GateOperationRow* row = FindGateOperation(bonus);
  return row ? row->Name.data() : "?";
}

const char* EnemyKindName(EnemyType type) {
  // The table's names are literals, so their data ends in a terminating zero.
  return NameIn(ENEMY_TYPE_NAMES, type, "?").data();
}

std::vector<GateSlot> Slots(const LevelGateRow& row) {
  std::vector<GateSlot> slots;
  if (row.Left.Present) slots.push_back({&row.Left, "left"});
  if (row.Middle.Present) slots.push_back({&row.Middle, "middle"});
  if (row.Right.Present) slots.push_back({&row.Right, "right"});
  return slots;
}

float GateX(const LevelGateRow& row, const GateSlot& slot, float trackWidth) {
  if (slot.Gate->HasX) return slot.Gate->X;
  // Three across share the track in thirds; otherwise left and right stand in the two halves.
  const bool three = Slots(row).size() == 3;
  const float side = three ? trackWidth / 3.0f : trackWidth / 4.0f;
  if (slot.Gate == &row.Left) return -side;
  if (slot.Gate == &row.Right) return side;
  return 0.0f;
}

float GateWidth(const LevelGateRow& row, const GateSlot& slot, float trackWidth) {
  if (slot.Gate->HasWidth) return slot.Gate->Width;
  const size_t across = Slots(row).size();
  // A lone gate takes half the track, so the player may ride past it.
  return trackWidth / static_cast<float>(across < 2 ? 2 : across) - GATE_GAP;
}

Vec3 FormationPlace(const LevelArrowPool& pool, int index) {
  // Golden-angle spiral: place i lies at radius sqrt(i), so each new arrow fills the next ring out.
  constexpr float GOLDEN_ANGLE = 2.39996323f;
  const float across = pool.Spacing.size() == 2 ? pool.Spacing[0] : 0.09f;
  const float up = pool.Spacing.size() == 2 ? pool.Spacing[1] : 0.07f;
  const float radius = std::sqrt(static_cast<float>(index));
  const float angle = GOLDEN_ANGLE * static_cast<float>(index);
  return {across * radius * std::cos(angle), pool.Height + up * radius * std::sin(angle), 0.0f};
}

}  // namespace quiver::LevelLayout
