#pragma once
// ArrowSpawner: the swarm's count and its fixed pool of arrows. One per level, on the object
// tagged "Gameplay". Gates change the count by their arithmetic, enemies take arrows away, the
// upgrades set the starting size; the swarm shows the count by activating the first
// CurrentArrowCount() arrows of the pool and deactivating the rest. Every arrow bobs along its
// local z while the run lasts (the wiggle), each on its own random timing.
//
// Level data: the object tagged "Doors" (every gate below it), the object tagged "Arrows" (every
// arrow of the pool below it, in hierarchy order); the pooled arrows the level leaves active are
// the starting size.
//
// Steps:
//   Start()      collects gates and pool, records each arrow's local position, takes the starting
//                size, subscribes to every gate, starts the wiggle
//   OnDestroy()  unsubscribes from the gates still alive
//
// One crossing counts once: a gate hit is ignored while its track position lies within 0.01 of the
// last counted one, so the many arrows entering a gate, and the twin gate beside it, count once.
// Each row counts once for the whole run, too: a hit within 0.01 of any row already counted on the
// same track is ignored. Arrows a gate shows stand behind the swarm's head and may still ride into
// a row the head has passed (rows 0.01 apart are closer than the swarm is deep); they must not
// count it again.
//
// Arithmetic never wraps: a sum or product beyond 32 bits saturates, a removal or a division ends
// at 0 or above, and a divide gate with an operand below 1 (refused by level validation) changes
// nothing and logs. The count has no other upper bound: the pool shows at most its own size.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/NodeRef.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"
#include "game/base/GameEnums.h"

namespace quiver {

class Arrow;
class Door;
class Node;
class Spline;

class ArrowSpawner : public Component {
 public:
  // Tracks ~ 0.01 apart are separate rows; the single-precision 0.01 widened, as levels measure it.
  static constexpr double DOOR_HIT_GUARD = static_cast<double>(0.01f);

  ArrowSpawner();

  // -- events --
  Event<int32_t> OnArrowCountChanged;    // the new count
  Event<> OnRanOutOfArrows;              // a removal or division ended at 0
  Event<PassThroughBonus> OnGatePassed;  // a crossing was counted (the sound of the gate)

  // -- found at Start --
  Node* Doors = nullptr;

  // -- steps --
  void Start() override;
  void OnDestroy() override;

  // -- the count --
  [[nodiscard]] int32_t CurrentArrowCount() const { return _currentArrowCount; }
  // The upgrades' starting size. 1 (the base upgrade level) keeps the level's own size untouched;
  // anything else sets, shows and announces it, and with playEffects plays the ArrowUpgradeEffect
  // on the "Arrows" object if it has one.
  void SetInitialArrowCount(int32_t arrows, bool playEffects);
  // An enemy took amount arrows: removes them and announces the new count.
  void DecrementArrows(int32_t amount);
  // Stops every wiggle where it stands (the finish line).
  void StopArrowWiggling();

  // -- read-only views (the level ends and tests) --
  [[nodiscard]] const std::vector<Arrow*>& Pool() const { return _arrows; }
  [[nodiscard]] const std::vector<Door*>& AllDoors() const { return _doors; }
  [[nodiscard]] double LastDoorHitZ() const { return _lastDoorHitZ; }

 private:
  void HandleDoorHit(Door& door, PassThroughBonus bonus, int32_t amount);
  // One gate's arithmetic (or an enemy's strike, as a subtraction) on the count, then shows it;
  // `what` names the gate in the log when the operation is refused.
  void Apply(PassThroughBonus op, int32_t amount, std::string_view what);
  void Render();
  void StartWiggle();
  [[nodiscard]] bool IsCountedRow(const Spline* track, double position) const;

  std::vector<Door*> _doors;
  std::vector<NodeRef> _doorNodes;  // to unsubscribe only from gates still alive
  std::vector<Arrow*> _arrows;
  double _lastDoorHitZ = 0.0;
  // Every row counted so far: its track and its position along it.
  struct CountedRow {
    const Spline* Track = nullptr;
    double At = 0.0;
  };
  std::vector<CountedRow> _countedRows;
  std::vector<TweenHandle> _tweens;
  Node* _arrowsObject = nullptr;
  int32_t _currentArrowCount = 0;
};

}  // namespace quiver
