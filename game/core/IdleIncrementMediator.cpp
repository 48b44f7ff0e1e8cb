#include "game/core/IdleIncrementMediator.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "game/core/Gameplay.h"
#include "game/core/LevelLoader.h"
#include "game/base/PreferenceKeys.h"
#include "game/base/CoinArithmetic.h"
#include "game/economy/IdleIncrementButtonViewModelWithCash.h"
#include "game/economy/IdleIncrementButtonViewModelWithRewarded.h"
#include "game/ui/IdleIncrementView.h"
#include "game/economy/WalletAPI.h"
#include "game/run/ArrowSpawner.h"
#include "game/run/CoinCarrier.h"
#include "game/run/Enemy.h"
#include "game/run/GatesNavigator.h"
#include "game/run/EnemyHealth.h"
#include "game/services/AdsAPI.h"
#include "game/services/RemoteConfigAPI.h"

namespace quiver {

namespace {

constexpr const char* ARROW_TITLE = "Arrow";
constexpr const char* INCOME_TITLE = "Income";

// The models both buttons get: a cash offer, turned into a video offer while the wallet pays for
// neither upgrade and this kind's last upgrade was a paid one that is still the latest.
struct Offer {
  const char* title;
  int32_t level;
  int32_t cost;
  bool upgradedLast;
  int32_t lastPaidLevel;
};

std::unique_ptr<IdleIncrementButtonViewModel> ModelFor(const Offer& offer, int32_t coins, bool neitherAffordable) {
  const bool rewarded = neitherAffordable && AdsAPI::IsRewardedAvailable() && offer.upgradedLast && offer.level != 1 &&
                        offer.lastPaidLevel == offer.level - 1;
  if (rewarded) return std::make_unique<IdleIncrementButtonViewModelWithRewarded>(offer.title, offer.level);
  return std::make_unique<IdleIncrementButtonViewModelWithCash>(offer.title, offer.level, offer.cost,
                                                                coins >= offer.cost);
}

}  // namespace

IdleIncrementMediator::IdleIncrementMediator() = default;
IdleIncrementMediator::~IdleIncrementMediator() = default;

// -- persisted state --

PreferenceStore& IdleIncrementMediator::Prefs() const { return GetWorld().GetSystem<Preferences>().Store(); }

int32_t IdleIncrementMediator::StoredLevel(const char* key) const {
  // Levels start at 1; a smaller stored value (a damaged save) has no price and reads as 1.
  return std::max<int32_t>(1, Prefs().GetInt(key, 1));
}

int32_t IdleIncrementMediator::ArrowLevel() const { return StoredLevel(PreferenceKeys::ArrowLevel); }
int32_t IdleIncrementMediator::IncomeLevel() const { return StoredLevel(PreferenceKeys::IncomeLevel); }

int32_t IdleIncrementMediator::LastArrowUpgradeWithCashLevel() const {
  return Prefs().GetInt(PreferenceKeys::LastArrowUpgradeWithCashLevel, 0);
}

int32_t IdleIncrementMediator::LastIncomeUpgradeWithCashLevel() const {
  return Prefs().GetInt(PreferenceKeys::LastIncomeUpgradeWithCashLevel, 0);
}

UpgradeType IdleIncrementMediator::LastUpgradeType() const {
  return UpgradeTypeNamed(Prefs().GetString(PreferenceKeys::LastUpgradeType, NameOf(UpgradeType::none)));
}

// -- prices --

int32_t IdleIncrementMediator::CostAt(int32_t level) const {
  // The remote tuning refuses an empty price list; a hand-made record could still hold one.
  const std::vector<int32_t>& costs =
      _config.Costs.empty() ? RemoteConfigAPI::defaultIdleIncrementConfig().Costs : _config.Costs;
  const size_t index = std::min(static_cast<size_t>(std::max<int32_t>(level, 1)), costs.size()) - 1;
  return costs[index];
}

int32_t IdleIncrementMediator::ArrowUpgradeCost() const { return CostAt(ArrowLevel()); }
int32_t IdleIncrementMediator::IncomeUpgradeCost() const { return CostAt(IncomeLevel()); }

// -- set-up --

void IdleIncrementMediator::OnEnable() {
  if (_enabledOnce) return;
  _enabledOnce = true;
  if (!RemoteConfigAPI::IS_IDLE_INCREMENT_ACTIVE()) return;  // the upgrades are switched off remotely
  _config = RemoteConfigAPI::IDLE_INCREMENT();
  if (LevelLoader) {
    LevelLoader->OnLevelLoaded.Subscribe(this, &IdleIncrementMediator::HandleLevelLoaded);
  } else {
    Log::Error("IdleIncrementMediator on \"", GetNode().Name(),
               "\": no LevelLoader, so the upgrades never apply; set LevelLoader when building \"Main\"");
  }
  if (View) {
    View->OnArrowTapped.Subscribe(this, &IdleIncrementMediator::HandleArrowTapped);
    View->OnIncomeTapped.Subscribe(this, &IdleIncrementMediator::HandleIncomeTapped);
  } else {
    Log::Error("IdleIncrementMediator on \"", GetNode().Name(),
               "\": no View, so the upgrade panel never shows; set View when building \"Main\"");
  }
}

// -- level --

Gameplay* IdleIncrementMediator::CurrentGameplay() const {
  Node* node = GetWorld().Resolve(_gameplay);
  return node ? node->GetComponent<Gameplay>() : nullptr;
}

void IdleIncrementMediator::HandleLevelLoaded(int32_t rawLevel, Gameplay& gameplay) {
  _rawLevel = rawLevel;
  // The first level teaches the run: no panel, the level's own arrows, no income bonus.
  if (rawLevel == 1) return;
  _gameplay = gameplay.GetNode().Ref();
  const GatesNavigator* navigator = gameplay.GatesNavigator;
  _levelOwnArrows = navigator && navigator->ArrowSpawner ? navigator->ArrowSpawner->CurrentArrowCount() : 1;
  SetStartingArrows(gameplay, false);
  RefreshEnemyBonuses();
  Render();
  gameplay.OnGameStarted.Subscribe(this, &IdleIncrementMediator::HandleGameStarted);
}

void IdleIncrementMediator::HandleGameStarted() {
  if (View) View->Hide();
}

void IdleIncrementMediator::HandleCloseTapped() {
  if (View) View->Hide();
}

void IdleIncrementMediator::SetStartingArrows(Gameplay& gameplay, bool playEffects) const {
  // A level without a swarm (a bare test or tool level) has no starting count to set.
  if (!gameplay.GatesNavigator) return;
  // Arrow level 1 is the level's own start, and every level above it one more arrow. (For a level
  // that starts with one arrow that is the arrow level itself; our levels start with more, and
  // setting their count to the arrow level would take arrows away from a player who paid.)
  const int32_t arrows = ArrowLevel() <= 1 ? 1 : coins::SaturatingAdd(_levelOwnArrows, ArrowLevel() - 1);
  gameplay.SetInitialArrowCount(arrows, playEffects);
}

void IdleIncrementMediator::RefreshEnemyBonuses() {
  Gameplay* gameplay = CurrentGameplay();
  if (!gameplay) return;
  const int32_t steps = IncomeLevel() - 1;  // IncomeLevel is at least 1
  for (Enemy* enemy : gameplay->AllEnemies()) {
    if (!enemy) continue;
    CoinCarrier* carrier = enemy->GetNode().GetComponent<CoinCarrier>();
    if (!carrier) continue;
    const EnemyHealth* health = enemy->GetNode().GetComponent<EnemyHealth>();
    const EnemyType type = health ? health->EnemyType() : EnemyType::regular;
    carrier->IdleIncrementBonus = coins::SaturatingMultiply(_config.Income.ValueFor(type, 0), steps);
  }
}

// -- the panel --

void IdleIncrementMediator::Render() {
  const int32_t coins = WalletAPI::Instance().Coins();
  const int32_t arrowCost = ArrowUpgradeCost();
  const int32_t incomeCost = IncomeUpgradeCost();
  const bool neitherAffordable = coins < arrowCost && coins < incomeCost;
  const UpgradeType last = LastUpgradeType();

  _arrowViewModel =
      ModelFor({ARROW_TITLE, ArrowLevel(), arrowCost, last == UpgradeType::arrow, LastArrowUpgradeWithCashLevel()},
               coins, neitherAffordable);
  _incomeViewModel =
      ModelFor({INCOME_TITLE, IncomeLevel(), incomeCost, last == UpgradeType::income, LastIncomeUpgradeWithCashLevel()},
               coins, neitherAffordable);
  if (View) View->Render(_arrowViewModel.get(), _incomeViewModel.get());
}

void IdleIncrementMediator::HandleArrowTapped() {
  if (_arrowViewModel && _arrowViewModel->Offer() == UpgradeOffer::Cash) {
    PayForArrow();
    UpgradeArrow(PaymentType::cash);
    return;
  }
  AdsAPI::ShowRewarded(_rawLevel, [this](bool rewarded) {
    if (rewarded) UpgradeArrow(PaymentType::rewarded_video);
  });
}

void IdleIncrementMediator::HandleIncomeTapped() {
  if (_incomeViewModel && _incomeViewModel->Offer() == UpgradeOffer::Cash) {
    PayForIncome();
    UpgradeIncome(PaymentType::cash);
    return;
  }
  AdsAPI::ShowRewarded(_rawLevel, [this](bool rewarded) {
    if (rewarded) UpgradeIncome(PaymentType::rewarded_video);
  });
}

// -- upgrades --

void IdleIncrementMediator::PayForArrow() {
  WalletAPI::Instance().UpdateCoins(coins::SaturatingMultiply(ArrowUpgradeCost(), -1));
  Prefs().SetInt(PreferenceKeys::LastArrowUpgradeWithCashLevel, ArrowLevel());
}

void IdleIncrementMediator::PayForIncome() {
  WalletAPI::Instance().UpdateCoins(coins::SaturatingMultiply(IncomeUpgradeCost(), -1));
  Prefs().SetInt(PreferenceKeys::LastIncomeUpgradeWithCashLevel, IncomeLevel());
}

void IdleIncrementMediator::UpgradeArrow(PaymentType type) {
  const int32_t level = coins::SaturatingAdd(ArrowLevel(), 1);
  Prefs().SetInt(PreferenceKeys::ArrowLevel, level);
  if (Gameplay* gameplay = CurrentGameplay()) SetStartingArrows(*gameplay, true);
  Prefs().SetString(PreferenceKeys::LastUpgradeType, NameOf(UpgradeType::arrow));
  Render();
  OnArrowUpgraded.Raise(type, level);
}

void IdleIncrementMediator::UpgradeIncome(PaymentType type) {
  const int32_t level = coins::SaturatingAdd(IncomeLevel(), 1);
  Prefs().SetInt(PreferenceKeys::IncomeLevel, level);
  RefreshEnemyBonuses();
  Prefs().SetString(PreferenceKeys::LastUpgradeType, NameOf(UpgradeType::income));
  Render();
  OnIncomeUpgraded.Raise(type, level);
}

}  // namespace quiver
