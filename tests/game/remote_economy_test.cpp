// Remote tuning that would break the economy, seen where the coins are paid: a watched video with
// a level-end multiplier of 0 or below pays as with the default multiplier, and says why.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "orchestrator_fixture.h"

namespace quiver::testing {
namespace {

using RemoteEconomyTest = OrchestratorTest;

TEST_F(RemoteEconomyTest, AWatchedVideoPaysTheDefaultMultiplierWhenTheRemoteOneWouldPayNothingOrTakeCoins) {
  struct Case {
    const char* multiplier;
    int32_t gained;  // for 40 held-back coins
  };
  // 0 paid nothing for a watched video; -10 stored a balance of -360.
  const Case cases[] = {{"0", 120}, {"-10", 120}, {"-2147483648", 120}, {"1", 40}, {"4", 160}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("LevelEndMultiplier ") + c.multiplier);
    TearDown();
    SetUp();
    SetRemote("LevelEndMultiplier", c.multiplier);
    StartAds("pays");
    BuildLevel();
    HoldBackCoins(40);
    const int32_t before = WalletAPI::Instance().Coins();
    LogCapture capture;
    capture.SetQuiet(true);
    gameplay->StartLevelWonFlow();
    host->RunSeconds(1.0f);
    Tap(ClaimControl());
    ASSERT_TRUE(host->RunUntil([this] { return Count("next") > 0; }, static_cast<int>(20.0f / STEP)));
    EXPECT_EQ(WalletAPI::Instance().Coins() - before, c.gained);
    EXPECT_GE(WalletAPI::Instance().Coins(), 0);
    const bool refused = c.gained == 120;
    EXPECT_EQ(capture.ContainsSubstring(std::string("\"LevelEndMultiplier\" = \"") + c.multiplier + "\""), refused);
  }
}

}  // namespace
}  // namespace quiver::testing
