#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/World.h"
#include "game/core/Gameplay.h"
#include "game/core/LevelLoader.h"
#include "game/core/RateUsPopupDisplayer.h"
#include "game/services/RemoteConfigAPI.h"
#include "sdk/Services.h"
#include "sdk/rating/RatingPrompt.h"

namespace quiver {
namespace {

enum class Outcome { WonDeclined, WonClaimed, Failed };

struct Attempt {
  int32_t rawLevel;
  Outcome outcome;
};

struct RatingCase {
  const char* name;
  std::optional<std::string> remoteValue;  // "RateUsAfterFinishingLevel"; nothing: absent
  std::vector<Attempt> attempts;
  std::vector<int> requestedAfter;  // indexes of the attempts whose leaving requests the prompt
};

// "Main" with its level loader and the displayer; levels are handed over by raising the loader's
// level-loaded event, as the loader does once a level scene is in. No frame runs, so the loader
// never starts loading scenes of its own.
class RateUsPopupDisplayerTest : public ::testing::Test {
 protected:
  void SetUp() override { NewWorld(); }
  void TearDown() override { RemoteConfigAPI::ResetForTests(); }

  // A fresh process state: a new World (with its own preferences and services) and a remote
  // facade reading that World's store.
  void NewWorld() {
    RemoteConfigAPI::ResetForTests();
    loader = nullptr;
    worldHolder = std::make_unique<World>();
    RemoteConfigAPI::Attach(Services().RemotePtr());
  }

  World& W() { return *worldHolder; }
  sdk::Services& Services() { return W().GetSystem<sdk::Services>(); }

  // Built as one template, like a scene: the displayer wakes once its LevelLoader field is set.
  void BuildMain() {
    W().Instantiate(
        [this](Node& root) {
          Node& loaderNode = W().CreateNode("LevelLoader", &root);
          loaderNode.SetTag("LevelLoader");
          loader = &loaderNode.AddComponent<LevelLoader>();
          auto& displayer = W().CreateNode("RateUsPopupDisplayer", &root).AddComponent<RateUsPopupDisplayer>();
          displayer.LevelLoader = loader;
        },
        nullptr, false, "Main");
  }

  // Plays one attempt of a level through its events; tells whether the prompt was requested.
  bool Play(const Attempt& attempt) {
    Node& node = W().CreateNode("Gameplay");
    node.SetTag("Gameplay");
    Gameplay& level = node.AddComponent<Gameplay>();
    loader->OnLevelLoaded.Raise(attempt.rawLevel, level);

    level.HandleGameStarted();
    level.RaisePassedFinishLine(10);
    bool requested = false;
    if (attempt.outcome == Outcome::Failed) {
      level.RaiseLevelFailed(LevelFailReason::missed_boss, 4);
      level.RaiseRestartLevelRequested();
      requested = Prompt().IsShowing();
    } else {
      level.RaiseLevelFinished();
      if (attempt.outcome == Outcome::WonClaimed) level.RaiseClaimedLevelEndMultiplyOffer();
      EXPECT_FALSE(Prompt().IsShowing()) << "the prompt waits until the player moves on";
      level.RaiseNextLevelRequested();
      requested = Prompt().IsShowing();
    }
    // Answer and forget the install's memory, so that every further request would show again.
    Prompt().NotNow();
    W().GetSystem<Preferences>().Store().DeleteKey(sdk::RatingPrompt::SHOWN_KEY);
    return requested;
  }

  sdk::RatingPrompt& Prompt() { return Services().Rating(); }

  std::unique_ptr<World> worldHolder;
  LevelLoader* loader = nullptr;
};

TEST_F(RateUsPopupDisplayerTest, RequestsThePromptWhenLeavingTheWonChosenLevelOnly) {
  const RatingCase cases[] = {
      {"default: leaving raw level 1 after declining",
       std::nullopt,
       {{1, Outcome::WonDeclined}, {2, Outcome::WonDeclined}, {3, Outcome::WonDeclined}},
       {0}},
      {"default: leaving raw level 1 after claiming",
       std::nullopt,
       {{1, Outcome::WonClaimed}, {2, Outcome::WonClaimed}},
       {0}},
      {"default: a failed attempt requests nothing, the next win does",
       std::nullopt,
       {{1, Outcome::Failed}, {1, Outcome::Failed}, {1, Outcome::WonDeclined}, {2, Outcome::WonDeclined}},
       {2}},
      {"level 5: nothing before raw level 5 is won",
       "5",
       {{1, Outcome::WonDeclined},
        {2, Outcome::WonDeclined},
        {3, Outcome::WonDeclined},
        {4, Outcome::WonDeclined},
        {5, Outcome::Failed},
        {5, Outcome::WonClaimed},
        {6, Outcome::WonDeclined}},
       {5}},
      {"a raw level past the authored ones", "25", {{24, Outcome::WonDeclined}, {25, Outcome::WonDeclined}}, {1}},
      {"unreadable remote value falls back to level 1",
       "1.5",
       {{1, Outcome::WonDeclined}, {2, Outcome::WonDeclined}},
       {0}},
  };
  for (const RatingCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewWorld();
    if (c.remoteValue)
      Services().Remote().Set(sdk::RemoteSource::CommandLine, "RateUsAfterFinishingLevel", *c.remoteValue);
    BuildMain();

    std::vector<int> requested;
    for (size_t i = 0; i < c.attempts.size(); ++i) {
      if (Play(c.attempts[i])) requested.push_back(static_cast<int>(i));
    }
    EXPECT_EQ(requested, c.requestedAfter);
  }
}

TEST_F(RateUsPopupDisplayerTest, ReadsTheRemoteLevelAnewAtEveryLevelLoad) {
  BuildMain();
  Services().Remote().Set(sdk::RemoteSource::CommandLine, "RateUsAfterFinishingLevel", "3");
  EXPECT_FALSE(Play({2, Outcome::WonDeclined}));
  Services().Remote().Set(sdk::RemoteSource::CommandLine, "RateUsAfterFinishingLevel", "2");
  EXPECT_TRUE(Play({2, Outcome::WonDeclined}));
}

TEST_F(RateUsPopupDisplayerTest, WithoutALevelLoaderItWarnsAndStaysQuiet) {
  LogCapture log;
  log.SetQuiet(true);
  W().CreateNode("RateUsPopupDisplayer").AddComponent<RateUsPopupDisplayer>();
  EXPECT_TRUE(log.ContainsSubstring("no LevelLoader set"));
  EXPECT_FALSE(Prompt().IsShowing());
}

}  // namespace
}  // namespace quiver
