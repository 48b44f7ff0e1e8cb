// The bonus run's readout on a shipped level: hidden through the gate run, shown from the bonus run
// on with the wallet's multiplier as the platforms raise it, and still saying the highest reached
// once the run has put the multiplier back to 1.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/ui/TextLabel.h"
#include "game/core/Gameplay.h"
#include "game/economy/WalletAPI.h"
#include "game/run/GatesNavigator.h"
#include "game/look/BonusMultiplierReadout.h"
#include "shipped_levels_fixture.h"

namespace quiver {
namespace {

using BonusReadoutTest = testing::ShippedLevelsTest;

TEST(BonusReadoutText, WritesTheMultiplierWithOneDecimalAsThePlatformsDo) {
  EXPECT_EQ(BonusMultiplierReadout::TextFor(1.0f), "x1.0");
  EXPECT_EQ(BonusMultiplierReadout::TextFor(5.2f), "x5.2");
  EXPECT_EQ(BonusMultiplierReadout::TextFor(9.0f), "x9.0");
  EXPECT_EQ(BonusMultiplierReadout::TextFor(27.0f), "x27.0");
}

TEST_F(BonusReadoutTest, ShowsTheHighestMultiplierTheBonusRunReaches) {
  SetRemote("EndOfLevelType", "1");
  StartWithLevel(1);
  host->RunSeconds(0.5f);
  BonusMultiplierReadout* readout = world->FindObjectOfType<BonusMultiplierReadout>();
  ASSERT_NE(readout, nullptr);
  ASSERT_NE(readout->Panel, nullptr);
  world->GetSystem<Input>().QueueEvent({PointerEvent::Kind::Down, 0, {540.0f, 700.0f}});
  const GatesNavigator* navigator = world->FindObjectOfType<GatesNavigator>();
  Gameplay* gameplay = LoadedGameplay();
  bool shownEarly = false;
  float highestSeen = 1.0f, highestShown = 0.0f;
  for (int frame = 0; frame < 90 * 60 && gameplay->State() != GameplayState::Won; ++frame) {
    host->RunFrame();
    if (!navigator->IsLevelFinishPassed() && readout->Panel->ActiveInHierarchy()) shownEarly = true;
    highestSeen = std::max(highestSeen, WalletAPI::Instance().Multiplier);
    if (readout->Panel->ActiveInHierarchy()) highestShown = std::max(highestShown, readout->Reached());
  }
  ASSERT_EQ(gameplay->State(), GameplayState::Won);
  EXPECT_FALSE(shownEarly) << "nothing to read before the bonus run";
  EXPECT_TRUE(readout->Panel->ActiveInHierarchy());
  EXPECT_GE(highestSeen, 2.2f) << "the ride crossed at least one platform";
  EXPECT_EQ(WalletAPI::Instance().Multiplier, 1.0f) << "the run is over";
  EXPECT_EQ(readout->Reached(), highestSeen);
  EXPECT_EQ(readout->Value->GetText(), BonusMultiplierReadout::TextFor(highestSeen));
}

}  // namespace
}  // namespace quiver
