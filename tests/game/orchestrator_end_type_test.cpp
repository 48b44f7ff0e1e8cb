// The level end a level arms at its set-up step, by remote "EndOfLevelType".

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Log.h"
#include "orchestrator_fixture.h"

namespace quiver::testing {
namespace {

// Builds one level per remote value and checks which end the Gameplay arms. The value goes in
// before BuildLevel, whose first frame runs the arming step; the chosen end, the active rig and
// the log are compared afterwards. Values outside 0 to 2 arm the standard end just as an unset one
// does, and only the warning tells the two apart. The second test wires a bare Gameplay by hand.
struct EndTypeCase {
  const char* remote;  // nullptr: not set
  EndOfLevelType armed;
  bool warned;
};

TEST_F(OrchestratorTest, TheRemoteEndTypeArmsItsLevelEndAndOddValuesArmTheStandardEndWithAWarning) {
  const EndTypeCase cases[] = {
      {nullptr, EndOfLevelType::standard, false},
      {"0", EndOfLevelType::standard, false},
      {"1", EndOfLevelType::multipliers_fullautomatic, false},
      {"2", EndOfLevelType::multipliers_semiautomatic, false},
      {"3", EndOfLevelType::standard, true},
      {"-1", EndOfLevelType::standard, true},
      {"2147483647", EndOfLevelType::standard, true},
  };
  for (const EndTypeCase& c : cases) {
    SCOPED_TRACE(c.remote ? c.remote : "not set");
    // GoogleTest has already run SetUp once, so each case drops the previous world first;
    // otherwise an earlier remote value and level would still be there.
    TearDown();
    SetUp();
    if (c.remote) SetRemote("EndOfLevelType", c.remote);
    LogCapture log;
    log.SetQuiet(true);
    BuildLevel();

    const bool standard = c.armed == EndOfLevelType::standard;
    EXPECT_EQ(gameplay->ChosenEnd(), c.armed);
    EXPECT_EQ(standardEnd->GetNode().ActiveSelf(), standard) << "only the rig in use is activated";
    EXPECT_EQ(bonusEnd->GetNode().ActiveSelf(), !standard);
    EXPECT_TRUE(navigator->GetNode().ActiveSelf()) << "the gate run is handed its callbacks";
    EXPECT_EQ(gameplay->State(), GameplayState::Armed);
    EXPECT_EQ(log.ContainsSubstring("\"EndOfLevelType\" is"), c.warned);
    EXPECT_TRUE(events.empty()) << "arming announces nothing";
  }
}

TEST_F(OrchestratorTest, ALevelWithoutAGateRunArmsNothingAndSaysSoWithoutAWarning) {
  Node& level = world->CreateNode("Level");
  level.SetActive(false);
  Node& gameplayNode = world->CreateNode("Gameplay", &level);
  // None of the Gameplay's navigator or end pointers are assigned here, unlike in BuildLevel.
  gameplay = &gameplayNode.AddComponent<Gameplay>();
  LogCapture log;
  log.SetQuiet(true);
  level.SetActive(true);
  host->RunFrame();
  EXPECT_EQ(gameplay->State(), GameplayState::Idle);
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
  EXPECT_TRUE(gameplay->AllEnemies().empty());
}

}  // namespace
}  // namespace quiver::testing
