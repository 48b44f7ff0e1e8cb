/*
 * Checks the coin counter of the main heads-up display against the process-wide wallet: the number
 * shown, the coin's beat on a change, and the life of its subscription. Tests change the balance
 * through WalletAPI, whose OnWalletUpdated event reaches the counter, which then rewrites its text
 * and plays the beat. Because the wallet outlives the counter's node and world, the later tests
 * check that disabling or destroying the counter removes its handler.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "engine/anim/AnimationController.h"
#include "engine/ui/TextLabel.h"
#include "game/ui/CoinCounter.h"
#include "hud_fixture.h"

namespace quiver {
namespace {

class CoinCounterFixture : public testing::HudTest {
 protected:
  CoinCounter& Build() {
    counter = BuildMainHud(Canvas(hud::MAIN_HUD_SORT_ORDER)).Coins;
    host->RunFrame();
    return *counter;
  }
  [[nodiscard]] std::string Shown() const { return counter->Text->GetText(); }
  // Both parts must hold, so another clip playing or a finished CoinUpdate does not count as a
  // beat.
  [[nodiscard]] bool Pulsing() const {
    return counter->Coin->IsPlaying() && counter->Coin->CurrentState() == "CoinUpdate";
  }
  [[nodiscard]] float IconScale() const { return counter->Coin->GetNode().LocalScale().x; }

  CoinCounter* counter = nullptr;
};

struct Change {
  const char* name;
  int32_t balance;  // before the counter appears
  float multiplier;
  int32_t delta;
  const char* shown;
};
void PrintTo(const Change& c, std::ostream* out) { *out << c.name; }

class CoinCounterChangeTest : public CoinCounterFixture, public ::testing::WithParamInterface<Change> {};

TEST_P(CoinCounterChangeTest, ShowsTheBalanceAfterEveryChangeAndBeatsTheCoin) {
  const Change& c = GetParam();
  WalletAPI& wallet = WalletAPI::Instance();
  wallet.UpdateCoins(c.balance);
  Build();
  EXPECT_EQ(Shown(), std::to_string(c.balance)) << "the balance when it appears";
  EXPECT_FALSE(Pulsing()) << "appearing is no change";
  // Set after the opening balance is paid in, so it scales the change alone: with 1.5, a pay of 3
  // on 10 is worth 4.5 and the counter reads 14.
  wallet.Multiplier = c.multiplier;
  wallet.UpdateCoins(c.delta);
  // No frame runs in between, so the new text and the start of the beat must both happen within
  // UpdateCoins.
  EXPECT_EQ(Shown(), c.shown);
  EXPECT_TRUE(Pulsing());
}

INSTANTIATE_TEST_SUITE_P(Changes, CoinCounterChangeTest,
                         ::testing::Values(Change{"a kill pays 30 on 120", 120, 1.0f, 30, "150"},
                                           Change{"an upgrade costs 50 of 120", 120, 1.0f, -50, "70"},
                                           Change{"a debt reads with a minus sign", 20, 1.0f, -50, "-30"},
                                           Change{"a bonus multiplier scales the pay", 10, 1.5f, 3, "14"},
                                           Change{"a payout of nothing still beats", 40, 1.0f, 0, "40"}));

using CoinCounterTest = CoinCounterFixture;

TEST_F(CoinCounterTest, TheCoinSwellsOnceAndComesBackToRest) {
  Build();
  WalletAPI::Instance().UpdateCoins(5);
  float peak = 1.0f;
  // The whole beat must fit in one second. The peak is sampled frame by frame, since the end scale
  // alone would not tell a beat from none.
  for (int i = 0; i < FRAMES_PER_SECOND; ++i) {
    host->RunFrame();
    peak = std::max(peak, IconScale());
  }
  EXPECT_GT(peak, 1.1f);
  EXPECT_FLOAT_EQ(IconScale(), 1.0f);
  EXPECT_FALSE(counter->Coin->IsPlaying());
}

TEST_F(CoinCounterTest, MissesChangesWhileDisabledAndShowsTheBalanceWhenEnabledAgain) {
  WalletAPI& wallet = WalletAPI::Instance();
  // The wallet may have handlers besides the counter's, so the checks compare with this baseline
  // rather than a fixed number.
  const size_t before = wallet.OnWalletUpdated.Count();
  Build();
  counter->GetNode().SetActive(false);
  wallet.UpdateCoins(25);
  EXPECT_EQ(Shown(), "0");
  counter->GetNode().SetActive(true);
  // Enabling reads the balance again at once, with no frame run; the missed 25 shows without a
  // beat.
  EXPECT_EQ(Shown(), "25");
  EXPECT_FALSE(Pulsing());
  wallet.UpdateCoins(5);
  EXPECT_EQ(Shown(), "30");
  EXPECT_EQ(wallet.OnWalletUpdated.Count(), before + 1) << "one subscription after a re-enable";
}

TEST_F(CoinCounterTest, ACounterDestroyedBeforeTheWalletIsNeverCalledAgain) {
  WalletAPI& wallet = WalletAPI::Instance();
  const size_t before = wallet.OnWalletUpdated.Count();
  Build();
  EXPECT_EQ(wallet.OnWalletUpdated.Count(), before + 1);
  // The counter's scene goes (a level unloading), the wallet lives on.
  counter->GetNode().Parent()->Parent()->Destroy();
  host->RunFrame();
  EXPECT_EQ(wallet.OnWalletUpdated.Count(), before);
  wallet.UpdateCoins(10);  // would reach the freed counter (ASan) if it were still subscribed
  EXPECT_EQ(wallet.Coins(), 10);
}

TEST_F(CoinCounterTest, AWorldTornDownWithItsCounterLeavesTheWalletClean) {
  WalletAPI& wallet = WalletAPI::Instance();
  const size_t before = wallet.OnWalletUpdated.Count();
  Build();
  // The host was built on a reference to the world, so it goes first. TearDown resets both
  // pointers again, which does nothing on empty ones.
  host.reset();
  worldOwner.reset();
  EXPECT_EQ(wallet.OnWalletUpdated.Count(), before);
  wallet.UpdateCoins(10);
}

}  // namespace
}  // namespace quiver
