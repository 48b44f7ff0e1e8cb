// The two upgrades over real levels: when the panel shows, what each button offers, what a tap
// buys, the video offer after a paid upgrade, and the prices and income bonuses that follow.

#include <gtest/gtest.h>

#include <optional>

#include <climits>
#include <vector>

#include "engine/core/Log.h"
#include "game/run/CoinCarrier.h"
#include "game/run/Enemy.h"
#include "game/run/EnemyHealth.h"
#include "game/content/level/LevelFile.h"
#include "game/content/level/LevelLoading.h"
#include "upgrade_fixture.h"

namespace quiver::testing {
namespace {

using UpgradeRulesTest = UpgradeGameTest;

// One raised upgrade event. The defaulted equality lets the tests compare whole vectors, so the
// number of events, their order, the payment type and the level reached are all checked at once.
struct Upgraded {
  PaymentType type;
  int32_t level;
  friend bool operator==(const Upgraded&, const Upgraded&) = default;
};

TEST_F(UpgradeRulesTest, TheFirstLevelShowsNoPanelAndKeepsItsOwnArrows) {
  Prefs().SetInt(PreferenceKeys::ArrowLevel, 5);  // a returning player's level changes nothing here
  StartAt(1, 500);
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(Mediator().ArrowViewModel(), nullptr);
  // A count above 5 cannot be the stored arrow level put in place of the level's own number.
  EXPECT_GT(StartingArrows(), 5) << "the level's own count stays";
}

TEST_F(UpgradeRulesTest, EachArrowLevelAboveTheFirstAddsOneArrowToTheLevelsOwnStart) {
  SetLevelDirectory(ShippedLevelsFolder().string());
  const std::optional<LevelFile> level = LoadLevel(2);
  ASSERT_TRUE(level);
  const int32_t own = level->Arrows.Active;
  // With an own count of 1, own + 3 would be 4, the same as the stored arrow level, and the test
  // could not tell an added bonus from a replaced count.
  ASSERT_GT(own, 1);
  // A returning player's arrow level 4: the level's own start plus 3.
  Prefs().SetInt(PreferenceKeys::ArrowLevel, 4);
  StartAt(2, 0);
  EXPECT_EQ(StartingArrows(), own + 3);
}

TEST_F(UpgradeRulesTest, ANewPlayersSecondLevelOffersBothUpgradesAtTheFirstPriceUnaffordable) {
  // A paying video is on hand, yet both buttons ask for cash, because this test stores no earlier
  // upgrade for the offer to follow.
  StartAt(2, 0, ADS_PAY);
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(Describe(Mediator().ArrowViewModel()), "cash Arrow 1 50 unaffordable");
  EXPECT_EQ(Describe(Mediator().IncomeViewModel()), "cash Income 1 50 unaffordable");
}

TEST_F(UpgradeRulesTest, PaidUpgradesThenAVideoOfferThatPaysFollowOneAnother) {
  // 130 coins pay for exactly two first upgrades: 130 - 50 = 80, then 80 - 50 = 30. In between, 80
  // covers the income price of 50 but not the second arrow price of 125, so the two buttons must
  // differ.
  StartAt(2, 130, ADS_PAY);
  const int32_t own = StartingArrows();  // what the level gives at arrow level 1
  std::vector<Upgraded> arrows, incomes;
  // Both subscriptions come before the first tap, so the vectors hold the full sequence that is
  // compared at the end.
  Mediator().OnArrowUpgraded.Subscribe([&](PaymentType t, int32_t l) { arrows.push_back({t, l}); });
  Mediator().OnIncomeUpgraded.Subscribe([&](PaymentType t, int32_t l) { incomes.push_back({t, l}); });

  Tap(ArrowButton());
  EXPECT_EQ(Coins(), 80);
  EXPECT_EQ(Mediator().ArrowLevel(), 2);
  EXPECT_EQ(StartingArrows(), own + 1) << "one arrow more than the level's own start, never fewer";
  EXPECT_EQ(Describe(Mediator().ArrowViewModel()), "cash Arrow 2 125 unaffordable");
  EXPECT_EQ(Describe(Mediator().IncomeViewModel()), "cash Income 1 50 affordable");

  Tap(IncomeButton());
  EXPECT_EQ(Coins(), 30);
  EXPECT_EQ(Mediator().IncomeLevel(), 2);
  EXPECT_EQ(Describe(Mediator().ArrowViewModel()), "cash Arrow 2 125 unaffordable");
  // The 30 coins left pay for neither button at 125, and income was the last upgrade and was paid
  // with cash, so its button turns into a video offer.
  EXPECT_EQ(Describe(Mediator().IncomeViewModel()), "video Income 2");

  Tap(IncomeButton());
  host->RunSeconds(0.5f);  // the video plays to its end
  EXPECT_EQ(Coins(), 30);
  EXPECT_EQ(Mediator().IncomeLevel(), 3);
  EXPECT_EQ(Describe(Mediator().IncomeViewModel()), "cash Income 3 200 unaffordable");
  for (Enemy* enemy : LoadedGameplay()->AllEnemies()) {
    const auto* carrier = enemy->GetNode().GetComponent<CoinCarrier>();
    const auto* health = enemy->GetNode().GetComponent<EnemyHealth>();
    if (!carrier || !health) continue;
    // Income level 3 is two steps above level 1, and the expected 4 is 2 for each step. Shields
    // stay at 0 whatever the level.
    EXPECT_EQ(carrier->IdleIncrementBonus, health->EnemyType() == EnemyType::shield ? 0 : 4);
  }

  EXPECT_EQ(arrows, (std::vector<Upgraded>{{PaymentType::cash, 2}}));
  EXPECT_EQ(incomes, (std::vector<Upgraded>{{PaymentType::cash, 2}, {PaymentType::rewarded_video, 3}}));
  EXPECT_EQ(Prefs().GetString(PreferenceKeys::LastUpgradeType), "income");
  // The stored number is the level the cash upgrade started from, 1 for the step from 1 to 2. With
  // income now at 3 it no longer sits one below the level, which is why the next offer is for cash
  // again.
  EXPECT_EQ(Prefs().GetInt(PreferenceKeys::LastIncomeUpgradeWithCashLevel), 1);
  EXPECT_EQ(Prefs().GetInt(PreferenceKeys::LastArrowUpgradeWithCashLevel), 1);
}

TEST_F(UpgradeRulesTest, AVideoThatFailsChangesNothingAndKeepsTheOffer) {
  // These three values recreate the state after a cash upgrade from 1 to 2, so the video offer
  // appears without buying anything first.
  Prefs().SetInt(PreferenceKeys::IncomeLevel, 2);
  Prefs().SetInt(PreferenceKeys::LastIncomeUpgradeWithCashLevel, 1);
  Prefs().SetString(PreferenceKeys::LastUpgradeType, "income");
  StartAt(2, 30, ADS_FAIL);
  int raised = 0;
  Mediator().OnIncomeUpgraded.Subscribe([&](PaymentType, int32_t) { ++raised; });
  // Without a video offer the tap below would test something else, so the test stops here if the
  // setup did not produce one.
  ASSERT_EQ(Describe(Mediator().IncomeViewModel()), "video Income 2");

  Tap(IncomeButton());
  host->RunSeconds(0.5f);
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(Mediator().IncomeLevel(), 2);
  EXPECT_EQ(Coins(), 30);
  EXPECT_EQ(Describe(Mediator().IncomeViewModel()), "video Income 2");
}

TEST_F(UpgradeRulesTest, TheVideoOfferNeedsEveryConditionAtOnce) {
  struct Case {
    const char* what;
    const char* ads;
    int32_t coins;
    const char* last;
    // The stored level of the last cash income upgrade. Income is at 2 in each row, so 1 matches
    // the step just taken and 0 does not.
    int32_t lastPaid;
    const char* income;
  };
  // The first row meets all conditions and every later row changes one field of it, so a failing
  // row names the condition at fault. 125 coins equal the price exactly and already count as
  // affordable.
  const Case cases[] = {
      {"all conditions hold", ADS_PAY, 30, "income", 1, "video Income 2"},
      {"no video available", ADS_NONE, 30, "income", 1, "cash Income 2 125 unaffordable"},
      {"the wallet pays for one upgrade", ADS_PAY, 125, "income", 1, "cash Income 2 125 affordable"},
      {"the arrow was upgraded last", ADS_PAY, 30, "arrow", 1, "cash Income 2 125 unaffordable"},
      {"the last income upgrade came from a video", ADS_PAY, 30, "income", 0, "cash Income 2 125 unaffordable"},
      {"the stored kind is spelt differently", ADS_PAY, 30, "Income", 1, "cash Income 2 125 unaffordable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share one test body, so the fixture is rebuilt to keep preferences and the loaded
    // level from leaking into the next row. Tearing down first keeps the calls paired with the
    // framework's own SetUp before the loop and TearDown after it.
    TearDown();
    SetUp();
    Prefs().SetInt(PreferenceKeys::ArrowLevel, 2);
    Prefs().SetInt(PreferenceKeys::IncomeLevel, 2);
    Prefs().SetInt(PreferenceKeys::LastIncomeUpgradeWithCashLevel, c.lastPaid);
    Prefs().SetString(PreferenceKeys::LastUpgradeType, c.last);
    StartAt(2, c.coins, c.ads);
    EXPECT_EQ(Describe(Mediator().IncomeViewModel()), c.income);
    // A search that may match only at position 0 is a prefix check. The ending is left out because
    // it depends on the row's coins: affordable with 125, unaffordable with 30.
    EXPECT_EQ(Describe(Mediator().ArrowViewModel()).rfind("cash Arrow 2 125", 0), 0u);
  }
}

TEST_F(UpgradeRulesTest, PricesFollowTheLevelAndStayAtTheLastEntry) {
  struct Case {
    const char* costs;  // remote price list, empty for the built-in one
    int32_t storedLevel;
    int32_t price;
  };
  // Level n reads entry n - 1, held within the list: with [10, 99], level 1 costs 10, level 2
  // costs 99 and level 30 still costs 99.
  const Case cases[] = {
      {"", 1, 50},           {"", 2, 125},        {"", 9, 1750},        {"", 10, 2000}, {"", 57, 2000},
      {"", INT32_MAX, 2000}, {"", 0, 50},         {"", -3, 50},  // a damaged save reads as level 1
      {"[10, 99]", 1, 10},   {"[10, 99]", 2, 99}, {"[10, 99]", 30, 99}, {"[]", 2, 125},  // an empty list is refused: the built-in prices stay
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.costs) + " at level " + std::to_string(c.storedLevel));
    TearDown();
    SetUp();
    // Wraps the list in a JSON object, for example {"Costs": [10, 99]}.
    if (*c.costs) SetRemote("IdleIncrementConfig_v2", std::string(R"({"Costs": )") + c.costs + "}");
    Prefs().SetInt(PreferenceKeys::ArrowLevel, c.storedLevel);
    Prefs().SetInt(PreferenceKeys::IncomeLevel, c.storedLevel);
    LogCapture quiet;
    StartAt(2, 0);
    EXPECT_EQ(Mediator().ArrowUpgradeCost(), c.price);
    EXPECT_EQ(Mediator().IncomeUpgradeCost(), c.price);
    EXPECT_GE(Mediator().ArrowLevel(), 1);
  }
}

TEST_F(UpgradeRulesTest, LevelsStopAtTheTopOfTheRangeInsteadOfWrapping) {
  Prefs().SetInt(PreferenceKeys::ArrowLevel, INT32_MAX);
  Prefs().SetInt(PreferenceKeys::IncomeLevel, INT32_MAX);
  // The wallet covers both prices of 2000 easily, so a lack of coins cannot be the reason the
  // levels stay put.
  StartAt(2, INT32_MAX);
  Tap(ArrowButton());
  Tap(IncomeButton());
  EXPECT_EQ(Mediator().ArrowLevel(), INT32_MAX);
  EXPECT_EQ(Mediator().IncomeLevel(), INT32_MAX);
}

TEST_F(UpgradeRulesTest, IncomeBonusesFollowEachEnemysTypeAndShieldsGetNone) {
  SetRemote("IdleIncrementConfig_v2", R"({"Income": {"Giant": 3, "Regular": 5, "Minion": 7, "Horde": 11}})");
  Prefs().SetInt(PreferenceKeys::IncomeLevel, 2);
  // 125 coins are exactly the price of going from income level 2 to 3.
  StartAt(2, 125);
  // Give the level's enemies every type in turn, then upgrade income to 3 (two steps above 1).
  const EnemyType types[] = {EnemyType::giant, EnemyType::regular, EnemyType::minion, EnemyType::horde,
                             EnemyType::shield};
  const int32_t perStep[] = {3, 5, 7, 11, 0};
  std::vector<Enemy*> enemies = LoadedGameplay()->AllEnemies();
  std::vector<Enemy*> carried;
  for (Enemy* enemy : enemies) {
    if (enemy->GetNode().GetComponent<CoinCarrier>() && enemy->GetNode().GetComponent<EnemyHealth>())
      carried.push_back(enemy);
  }
  // Types are dealt out in turn by index, so fewer than five enemies would leave some type
  // unchecked.
  ASSERT_GE(carried.size(), 5u);
  for (size_t i = 0; i < carried.size(); ++i) {
    // The types change after loading, so the bonuses checked below have to be worked out anew by
    // the tap.
    carried[i]->GetNode().GetComponent<EnemyHealth>()->enemyType = types[i % 5];
  }
  Tap(IncomeButton());
  ASSERT_EQ(Mediator().IncomeLevel(), 3);
  for (size_t i = 0; i < carried.size(); ++i) {
    // Two steps above level 1 double the amount per step: a giant gets 3 * 2 = 6, a horde enemy 11
    // * 2 = 22 and a shield 0.
    EXPECT_EQ(carried[i]->GetNode().GetComponent<CoinCarrier>()->IdleIncrementBonus, perStep[i % 5] * 2)
        << "enemy " << i;
  }
}

TEST_F(UpgradeRulesTest, WithTheRemoteSwitchOffNothingRuns) {
  SetRemote("IsIdleIncrementActive", "false");
  Prefs().SetInt(PreferenceKeys::ArrowLevel, 4);
  Prefs().SetInt(PreferenceKeys::IncomeLevel, 4);
  StartAt(2, 500);
  // A few frames give anything that would act late the chance to show up before the checks.
  host->RunFrames(5);
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(Mediator().ArrowViewModel(), nullptr);
  EXPECT_NE(StartingArrows(), 4);
  for (Enemy* enemy : LoadedGameplay()->AllEnemies()) {
    if (const auto* carrier = enemy->GetNode().GetComponent<CoinCarrier>()) {
      // With the switch on, the stored income level 4 would be three steps above 1 and give
      // non-shield enemies a bonus.
      EXPECT_EQ(carrier->IdleIncrementBonus, 0);
    }
  }
}

}  // namespace
}  // namespace quiver::testing
