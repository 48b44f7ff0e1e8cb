#pragma once
// Tracker: turns the level flow and the upgrades into the publisher's analytics calls and the
// attribution milestones. A component of "Main"; this is the one place that decides what the game
// reports (the only other report, the level started of the application's start, with the current
// level, is the LevelLoader's own).
//
// Every event the game sends from here, in the order a level sends them:
//   run starts             level started (raw level), then "rw_incremental" {"total": upgrades
//                          bought since the last run start}, the count then back to 0
//   finish line            "passed_finish_line" {"arrows": arrows that crossed}
//   level won              level completed, then at raw levels 10, 20, 30, 40, 50 the attribution
//                          event of that level's token (sdk/settings/BuildSettings.h)
//   level failed           level failed, then "fail_missed_bosses" {"arrows": arrows spread} or
//                          "fail_out_of_arrows"
//   claim tapped           "rw_claimx3" (at the tap, whether or not a video then plays)
//   upgrade bought         "cash_arrow", "rw_arrow", "cash_income" or "rw_income" by how it was paid
// Level numbers are raw levels throughout. The new upgrade level is not sent.
//
// IdleIncrementMediator may be left null (the upgrades are not in the scene): then no upgrade is
// counted or sent, and every run reports "total" 0.
//
// Steps:
//   Awake()   subscribes to the level loader's OnLevelLoaded and to the mediator's two upgrade
//             events; the three live in "Main" together, so nothing is ever unsubscribed. The
//             handlers on each level's Gameplay end with that level's scene.

#include <cstdint>

#include "engine/scene/Component.h"
#include "game/base/PaymentType.h"

namespace quiver {

class Gameplay;
class IdleIncrementMediator;
class LevelLoader;

class Tracker : public Component {
 public:
  // -- scene data --
  quiver::LevelLoader* LevelLoader = nullptr;
  quiver::IdleIncrementMediator* IdleIncrementMediator = nullptr;  // optional

  // -- steps --
  void Awake() override;

  // -- handlers --
  void HandleLevelLoaded(int32_t rawLevel, Gameplay& gameplay);

  // -- the reports --
  void TrackLevelStarted(int32_t rawLevel);
  void TrackTotalIncremental();  // "rw_incremental" with the upgrades counted, then the count to 0
  void TrackPassedFinishLine(int32_t rawLevel, int32_t arrowCount);
  void TrackLevelFinished(int32_t rawLevel);
  void TrackLevelFailed(int32_t rawLevel);
  void TrackMissedBosses(int32_t rawLevel, int32_t arrowCount);
  void TrackOutOfArrows(int32_t rawLevel);
  void TrackClaimedLevelEndMultiplyOffer();
  // Count the upgrade (whatever the payment), then send its event by payment.
  void TrackArrowUpgraded(PaymentType type, int32_t upgradeLevel);
  void TrackIncomeUpgraded(PaymentType type, int32_t upgradeLevel);

  // -- state, for tools and tests --
  [[nodiscard]] int32_t RawLevel() const { return _rawLevel; }
  [[nodiscard]] int32_t CurrentIncrementalForLevel() const { return _currentIncrementalForLevel; }

 private:
  void CountUpgrade();
  void SendUpgrade(PaymentType type, const char* cashName, const char* rewardedName);

  int32_t _rawLevel = 0;                    // raw level of the level last loaded
  int32_t _currentIncrementalForLevel = 0;  // upgrades since the last run start; lives for the process
};

}  // namespace quiver
