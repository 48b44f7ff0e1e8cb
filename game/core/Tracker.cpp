/*
 * Translates game events into analytics and attribution calls. Awake subscribes to the loader and,
 * when present, the upgrade mediator; each level load then hooks the reports onto that level's
 * Gameplay. Two fields carry state between events: _rawLevel, for events that bring no level of
 * their own, and the upgrade count, which grows with each purchase and is sent and cleared when a
 * run starts.
 */
#include "game/core/Tracker.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "game/core/Gameplay.h"
#include "game/core/LevelLoader.h"
#include "game/core/IdleIncrementMediator.h"
#include "sdk/Services.h"
#include "sdk/settings/BuildSettings.h"

namespace quiver {
namespace {

constexpr const char* RW_INCREMENTAL = "rw_incremental";
constexpr const char* TOTAL = "total";
constexpr const char* PASSED_FINISH_LINE = "passed_finish_line";
constexpr const char* ARROWS = "arrows";
constexpr const char* FAIL_MISSED_BOSSES = "fail_missed_bosses";
constexpr const char* FAIL_OUT_OF_ARROWS = "fail_out_of_arrows";
constexpr const char* RW_CLAIMX3 = "rw_claimx3";
constexpr const char* CASH_ARROW = "cash_arrow";
constexpr const char* RW_ARROW = "rw_arrow";
constexpr const char* CASH_INCOME = "cash_income";
constexpr const char* RW_INCOME = "rw_income";

}  // namespace

void Tracker::Awake() {
  if (LevelLoader) {
    LevelLoader->OnLevelLoaded.Subscribe(this, &Tracker::HandleLevelLoaded);
  } else {
    Log::Warning("Tracker on node \"", GetNode().Name(),
                 "\": no LevelLoader set, so no level is reported; set its LevelLoader field to the level "
                 "loader of \"Main\" when building the scene");
  }
  // Without the upgrades there is nothing to count: every run then reports a total of 0.
  if (IdleIncrementMediator) {
    IdleIncrementMediator->OnIncomeUpgraded.Subscribe(this, &Tracker::TrackIncomeUpgraded);
    IdleIncrementMediator->OnArrowUpgraded.Subscribe(this, &Tracker::TrackArrowUpgraded);
  }
}

void Tracker::HandleLevelLoaded(int32_t rawLevel, Gameplay& gameplay) {
  // Serves the reports that get no level passed in: upgrades, the upgrade total and the claimed
  // offer. An upgrade bought before the first load is therefore sent with level 0.
  _rawLevel = rawLevel;
  // Each level's handlers keep the raw level they were loaded with.
  gameplay.OnGameStarted.Subscribe([this, rawLevel] {
    TrackLevelStarted(rawLevel);
    TrackTotalIncremental();
  });
  gameplay.OnPassedFinishLine.Subscribe(
      [this, rawLevel](int32_t arrowCount) { TrackPassedFinishLine(rawLevel, arrowCount); });
  gameplay.OnLevelFinished.Subscribe([this, rawLevel] { TrackLevelFinished(rawLevel); });
  // The general failure goes out first, then at most one event for the reason; a reason other than
  // these two sends the general one alone. The arrow count is used only for missed bosses.
  gameplay.OnLevelFailed.Subscribe([this, rawLevel](LevelFailReason reason, int32_t arrowCount) {
    TrackLevelFailed(rawLevel);
    if (reason == LevelFailReason::missed_boss) {
      TrackMissedBosses(rawLevel, arrowCount);
    } else if (reason == LevelFailReason::out_of_arrows) {
      TrackOutOfArrows(rawLevel);
    }
  });
  gameplay.OnClaimedLevelEndMultiplyOffer.Subscribe(this, &Tracker::TrackClaimedLevelEndMultiplyOffer);
}

void Tracker::TrackLevelStarted(int32_t rawLevel) {
  GetWorld().GetSystem<sdk::Services>().Analytics().LevelStarted(rawLevel);
}

// Sends the count and then clears it, so each purchase falls into one total. Two arrow upgrades
// and one income upgrade before a run give 3; a restart with no further purchase reports 0 at its
// run start.
void Tracker::TrackTotalIncremental() {
  GetWorld().GetSystem<sdk::Services>().Analytics().CustomEvent(RW_INCREMENTAL, _rawLevel,
                                                                {{TOTAL, _currentIncrementalForLevel}});
  _currentIncrementalForLevel = 0;
}

void Tracker::TrackPassedFinishLine(int32_t rawLevel, int32_t arrowCount) {
  GetWorld().GetSystem<sdk::Services>().Analytics().CustomEvent(PASSED_FINISH_LINE, rawLevel, {{ARROWS, arrowCount}});
}

void Tracker::TrackLevelFinished(int32_t rawLevel) {
  sdk::Services& services = GetWorld().GetSystem<sdk::Services>();
  services.Analytics().LevelCompleted(rawLevel);
  const std::string_view token = sdk::AttributionTokenForLevel(rawLevel);
  // The attribution call is made only for a level that has a token; other levels report just the
  // completion.
  if (!token.empty()) services.Attribution().TrackEvent(token);
}

void Tracker::TrackLevelFailed(int32_t rawLevel) {
  GetWorld().GetSystem<sdk::Services>().Analytics().LevelFailed(rawLevel);
}

void Tracker::TrackMissedBosses(int32_t rawLevel, int32_t arrowCount) {
  GetWorld().GetSystem<sdk::Services>().Analytics().CustomEvent(FAIL_MISSED_BOSSES, rawLevel, {{ARROWS, arrowCount}});
}

void Tracker::TrackOutOfArrows(int32_t rawLevel) {
  GetWorld().GetSystem<sdk::Services>().Analytics().CustomEvent(FAIL_OUT_OF_ARROWS, rawLevel);
}

void Tracker::TrackClaimedLevelEndMultiplyOffer() {
  GetWorld().GetSystem<sdk::Services>().Analytics().CustomEvent(RW_CLAIMX3, _rawLevel);
}

void Tracker::TrackArrowUpgraded(PaymentType type, int32_t /*upgradeLevel*/) {
  // Counted before the payment type is looked at, so the total can exceed the number of upgrade
  // events sent.
  CountUpgrade();
  SendUpgrade(type, CASH_ARROW, RW_ARROW);
}

void Tracker::TrackIncomeUpgraded(PaymentType type, int32_t /*upgradeLevel*/) {
  CountUpgrade();
  SendUpgrade(type, CASH_INCOME, RW_INCOME);
}

void Tracker::CountUpgrade() {
  // Stops at the largest int32_t, since incrementing past it would be signed overflow.
  if (_currentIncrementalForLevel < std::numeric_limits<int32_t>::max()) ++_currentIncrementalForLevel;
}

void Tracker::SendUpgrade(PaymentType type, const char* cashName, const char* rewardedName) {
  // Stays null unless a case matches, and the null is what suppresses the event. For an arrow
  // upgrade, cash picks "cash_arrow" and rewarded_video picks "rw_arrow".
  const char* name = nullptr;
  switch (type) {
    case PaymentType::cash:
      name = cashName;
      break;
    case PaymentType::rewarded_video:
      name = rewardedName;
      break;
  }
  // A payment of any other value is counted above but has no event of its own.
  if (name) GetWorld().GetSystem<sdk::Services>().Analytics().CustomEvent(name, _rawLevel);
}

}  // namespace quiver
