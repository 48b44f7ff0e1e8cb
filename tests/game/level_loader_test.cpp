/*
 * Checks how the level loader turns a stored raw level into a played scene, and in what order a
 * level change unloads, stores, loads and reports. Probes in the scenes that Start builds, a
 * recording preference store and a subscriber to the level-loaded event append to one shared
 * history, so the order of its lines is the order in which things happened. The game has to be
 * installed and its frames run before a test can raise a request, which goes through Gameplay or
 * straight to the loader; FinishLevelChange then plays the change out. Looping tests tear the
 * fixture down and set it up again so that one case's stored level cannot reach the next.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/scene/Scene.h"
#include "game/content/MinimalLevel.h"
#include "game/base/LevelNumbers.h"
#include "game_fixture.h"

namespace quiver {
namespace {

using History = std::vector<std::string>;

// Writes "load Level_n" when its level scene wakes and "unload Level_n" when it goes.
class SceneProbe : public Component {
 public:
  // Start fills this in only after AddComponent has returned. Awake uses it without a null check,
  // so the probe must not wake before the scene builder has finished with it.
  History* history = nullptr;
  void Awake() override { history->push_back("load " + GetNode().GetScene()->Name()); }
  void OnDestroy() override { history->push_back("unload " + GetNode().GetScene()->Name()); }
};

// A memory store that also writes every change of "Level" into the history.
class RecordingStore : public MemoryPreferenceStore {
 public:
  // Keeps a reference, so the history must outlive the store, which the world's preferences own.
  explicit RecordingStore(History& history) : _history(history) {}
  void SetInt(std::string_view key, int32_t value) override {
    // Other keys pass through without a trace. The line is written before the value is handed on,
    // and writing the same value again would add another line.
    if (key == "Level") _history.push_back("store Level " + std::to_string(value));
    MemoryPreferenceStore::SetInt(key, value);
  }

 private:
  History& _history;
};

class LevelLoaderTest : public testing::GameTest {
 protected:
  // Puts the recording store in place before a test installs the game, so that a level stored at
  // start-up is recorded as well. The base SetUp has to come first because it provides the world
  // used here.
  void SetUp() override {
    GameTest::SetUp();
    auto store = std::make_unique<RecordingStore>(history);
    // The raw pointer is taken before the move below, which leaves the unique_ptr empty. It stays
    // valid only while the preferences hold this store.
    prefs = store.get();
    world->GetSystem<Preferences>().SetStore(std::move(store));
  }

  // Starts the game with probed minimal levels and records every level-loaded event.
  void Start(int32_t storedRawLevel) {
    // The qualified call skips the recording override, so seeding a level leaves no "store Level"
    // line in the history. A value of 0 or less leaves the key as it is, which lets a test write a
    // bad level itself and then call Start(0).
    if (storedRawLevel > 0) prefs->MemoryPreferenceStore::SetInt("Level", storedRawLevel);
    StartGame([this](Scene& scene, int32_t level) {
      BuildMinimalLevel(scene, level);
      scene.CreateNode("Probe").AddComponent<SceneProbe>().history = &history;
    });
    // By now the first level has already loaded, so its "loaded" line is missing from the history
    // and only later levels add one.
    Loader().OnLevelLoaded.Subscribe(
        [this](int32_t rawLevel, Gameplay&) { history.push_back("loaded " + std::to_string(rawLevel)); });
  }

  // SetUp does not empty it, so tests that loop over cases clear it themselves once the game has
  // started.
  History history;
  RecordingStore* prefs = nullptr;
};

TEST_F(LevelLoaderTest, AFreshInstallPlaysLevel1AndReportsItsStart) {
  Start(0);
  EXPECT_EQ(history, (History{"load Level_1"}));
  EXPECT_EQ(LoadedLevelName(), "Level_1");
  EXPECT_EQ(Loader().RawLevel(), 1);
  EXPECT_EQ(Loader().CurrentLevel(), 1);
  // Reading the default level must not write it back: the key stays absent until a change of level
  // stores one.
  EXPECT_FALSE(Prefs().HasKey("Level"));
  EXPECT_EQ(world->Scenes().GetActiveScene()->Name(), "Level_1");
  EXPECT_EQ(world->Scenes().GetSceneByName("Level_1")->BuildIndex(), 2);
  const auto& events = Services().Recorder().Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], sdk::AnalyticsEvent::ForLevel(sdk::AnalyticsEventKind::LevelStarted, 1));
}

TEST_F(LevelLoaderTest, TheStartUpReportCarriesTheCurrentLevelNotTheRawLevel) {
  // Raw 21 is the first level past the twenty authored ones. With the default restart level it
  // folds to 21 + 4 - 20 - 1 = 4.
  Start(21);
  EXPECT_EQ(LoadedLevelName(), "Level_4");
  ASSERT_FALSE(Services().Recorder().Events().empty());
  EXPECT_EQ(Services().Recorder().Events()[0].Level, 4);
}

TEST_F(LevelLoaderTest, TheLevelLoadedEventCarriesTheRawLevel) {
  // The values sit on the edges of the loop: 20 is the last unfolded level, 21 and 38 both fold to
  // 4, 37 folds to 20, and 500 folds to 4 + (500 - 4) % 17 = 7.
  const int32_t rawLevels[] = {1, 20, 21, 37, 38, 500};
  for (const int32_t raw : rawLevels) {
    TearDown();
    SetUp();
    int32_t heard = 0;
    prefs->SetInt("Level", raw);
    // Start cannot be used here, because it subscribes after the first level has loaded and would
    // miss the very event under test. The frames are run by hand instead.
    GameOptions options;
    InstallGame(*world, options);
    host->RunFrames(2);  // boot, then Main: its listeners are awake, the level not yet loaded
    Loader().OnLevelLoaded.Subscribe([&heard](int32_t rawLevel, Gameplay&) { heard = rawLevel; });
    host->RunFrame();
    EXPECT_EQ(heard, raw);
    EXPECT_EQ(LoadedLevelName(), LevelLoader::SceneNameOf(FoldLevel(raw, 4))) << raw;
  }
}

enum class Request { Next, Restart, CheatTo7 };

// A level change asked for as the player or the testers' menu would.
void RaiseRequest(Gameplay& gameplay, LevelLoader& loader, Request request) {
  switch (request) {
    case Request::Next:
      gameplay.RaiseNextLevelRequested();
      break;
    case Request::Restart:
      gameplay.RaiseRestartLevelRequested();
      break;
    case Request::CheatTo7:
      // The argument is not the raw level that results: the cases below expect 7 to store 6 and
      // load Level_6.
      loader.ChangeLevelFromCheatMenu(7);
      break;
  }
}

// One level change from a stored raw level: what unloads, what is stored, what loads, in order.
struct TransitionCase {
  const char* what;
  int32_t storedRaw;        // 0: no key
  const char* restartFrom;  // nullptr: the default 4
  Request request;
  History expected;
  int32_t rawAfter;
};

TEST_F(LevelLoaderTest, LevelChangesUnloadThePlayedSceneThenStoreThenLoad) {
  // Expected scenes follow the fold. Raw 30 with restart level 4 plays 4 + (30 - 4) % 17 = 13, and
  // raw 41 with restart level 1 plays 1 + (41 - 1) % 20 = 1. Restart levels 25 and 0 behave as 20
  // and 1. A restart has no "store" line, since the raw level stays the same.
  const TransitionCase cases[] = {
      {"first win", 0, nullptr, Request::Next, {"unload Level_1", "store Level 2", "load Level_2", "loaded 2"}, 2},
      {"last authored level won",
       20,
       nullptr,
       Request::Next,
       {"unload Level_20", "store Level 21", "load Level_4", "loaded 21"},
       21},
      {"first looped level won",
       21,
       nullptr,
       Request::Next,
       {"unload Level_4", "store Level 22", "load Level_5", "loaded 22"},
       22},
      {"loop end won",
       37,
       nullptr,
       Request::Next,
       {"unload Level_20", "store Level 38", "load Level_4", "loaded 38"},
       38},
      {"restart", 7, nullptr, Request::Restart, {"unload Level_7", "load Level_7", "loaded 7"}, 7},
      {"restart in the loop", 30, nullptr, Request::Restart, {"unload Level_13", "load Level_13", "loaded 30"}, 30},
      {"cheat change",
       3,
       nullptr,
       Request::CheatTo7,
       {"unload Level_3", "store Level 6", "load Level_6", "loaded 6"},
       6},
      {"cheat change in the loop",
       25,
       nullptr,
       Request::CheatTo7,
       {"unload Level_8", "store Level 6", "load Level_6", "loaded 6"},
       6},
      {"restart from 20",
       25,
       "20",
       Request::Next,
       {"unload Level_20", "store Level 26", "load Level_20", "loaded 26"},
       26},
      {"restart from 1",
       40,
       "1",
       Request::Next,
       {"unload Level_20", "store Level 41", "load Level_1", "loaded 41"},
       41},
      {"restart from 1, second loop",
       41,
       "1",
       Request::Next,
       {"unload Level_1", "store Level 42", "load Level_2", "loaded 42"},
       42},
      {"restart level beyond the last",
       21,
       "25",
       Request::Next,
       {"unload Level_20", "store Level 22", "load Level_20", "loaded 22"},
       22},
      {"restart level below the first",
       20,
       "0",
       Request::Next,
       {"unload Level_20", "store Level 21", "load Level_1", "loaded 21"},
       21},
  };
  for (const TransitionCase& c : cases) {
    TearDown();
    SetUp();
    LogCapture capture;
    capture.SetQuiet(true);
    // Has to be set before Start, because the first scene is already folded with it: raw 40 opens
    // Level_20 with restart level 1, but would open Level_6 with the default 4.
    if (c.restartFrom) SetRemote("RestartFromLevel", c.restartFrom);
    Start(c.storedRaw);
    // Drops the first scene's load line and whatever the previous case left behind, so only the
    // change itself is compared.
    history.clear();
    Gameplay* gameplay = LoadedGameplay();
    ASSERT_NE(gameplay, nullptr) << c.what;
    RaiseRequest(*gameplay, Loader(), c.request);
    FinishLevelChange();
    EXPECT_EQ(history, c.expected) << c.what;
    EXPECT_EQ(Prefs().GetInt("Level", 1), c.rawAfter) << c.what;
  }
}

TEST_F(LevelLoaderTest, ListenersOfTheNextRequestStillSeeTheLevelJustWon) {
  Start(5);
  int32_t seen = 0;
  // The listener runs inside the raise, so it shows that the raw level has not moved yet at that
  // moment. It becomes 6 only while the change is carried out.
  LoadedGameplay()->OnNextLevelRequested.Subscribe([&] { seen = Loader().RawLevel(); });
  LoadedGameplay()->RaiseNextLevelRequested();
  EXPECT_EQ(seen, 5);
  FinishLevelChange();
  EXPECT_EQ(Loader().RawLevel(), 6);
}

TEST_F(LevelLoaderTest, TheLoaderHearsEachLevelBeforeAnyOtherListener) {
  Start(0);
  bool loaderWasFirst = false;
  // Subscribing from inside the level-loaded event is the earliest a listener can reach the new
  // Gameplay this way. If the loader hooked itself up later than this, its flag would still be
  // false when this listener runs.
  Loader().OnLevelLoaded.Subscribe([&](int32_t, Gameplay& gameplay) {
    gameplay.OnNextLevelRequested.Subscribe([&] { loaderWasFirst = Loader().IsChangingLevel(); });
  });
  // This first change only serves to bring up a level whose loading the subscription above can
  // hear. The second raise is the one being judged, and it needs no further frames because
  // listeners run at once.
  LoadedGameplay()->RaiseNextLevelRequested();
  FinishLevelChange();
  LoadedGameplay()->RaiseNextLevelRequested();
  EXPECT_TRUE(loaderWasFirst);
}

// A second request while a level change is under way is ignored: one transition at a time.
struct DoubleRequestCase {
  const char* what;
  Request first;
  Request second;
  int framesBetween;  // 0: the same frame; 1: the old scene is gone and the new one is loading
  History expected;
};

TEST_F(LevelLoaderTest, ASecondRequestDuringALevelChangeIsIgnored) {
  const DoubleRequestCase cases[] = {
      {"double next", Request::Next, Request::Next, 0, {"unload Level_3", "store Level 4", "load Level_4", "loaded 4"}},
      {"next then restart",
       Request::Next,
       Request::Restart,
       0,
       {"unload Level_3", "store Level 4", "load Level_4", "loaded 4"}},
      {"restart then next", Request::Restart, Request::Next, 0, {"unload Level_3", "load Level_3", "loaded 3"}},
      {"next, then cheat while loading",
       Request::Next,
       Request::CheatTo7,
       1,
       {"unload Level_3", "store Level 4", "load Level_4", "loaded 4"}},
  };
  for (const DoubleRequestCase& c : cases) {
    TearDown();
    SetUp();
    Start(3);
    history.clear();
    LogCapture capture;
    capture.SetQuiet(true);
    Gameplay* gameplay = LoadedGameplay();
    // Uses the Gameplay found before the change, so it may be called only while the old scene
    // still exists.
    auto raise = [&](Request request) { RaiseRequest(*gameplay, Loader(), request); };
    raise(c.first);
    host->RunFrames(c.framesBetween);
    if (c.framesBetween == 0) {
      raise(c.second);
    } else {
      // The old level is gone by now: only the loader itself can still be asked.
      if (c.second == Request::CheatTo7) Loader().ChangeLevelFromCheatMenu(7);
      if (c.second == Request::Next) Loader().HandleNextTapped();
    }
    FinishLevelChange();
    // Extra frames give a second change that was wrongly queued time to show up in the history.
    host->RunFrames(3);
    EXPECT_EQ(history, c.expected) << c.what;
    EXPECT_TRUE(capture.ContainsSubstring("a level change is already under way")) << c.what;
  }
}

TEST_F(LevelLoaderTest, ALevelWithoutGameplayIsReportedAndRaisesNoEvent) {
  LogCapture capture;
  capture.SetQuiet(true);
  GameOptions options;
  options.Levels = [](Scene& scene, int32_t) { scene.CreateNode("Track"); };
  InstallGame(*world, options);
  // Stops before the level loads, so the subscription below is in place in time to catch an event
  // raised by mistake.
  host->RunFrames(2);
  bool raised = false;
  Loader().OnLevelLoaded.Subscribe([&](int32_t, Gameplay&) { raised = true; });
  host->RunFrames(3);
  EXPECT_FALSE(raised);
  // The flag has to drop even when loading fails, or later requests would be turned away as if a
  // change were still under way.
  EXPECT_FALSE(Loader().IsChangingLevel());
  EXPECT_TRUE(capture.ContainsSubstring("\"Level_1\" has no active object tagged \"Gameplay\""));
}

// A stored level of 0 or less names no level scene ("Level_0"): the game would start black on every
// launch. It is read as 1, with a warning naming the value, and 1 is stored so that every reader
// of the progress agrees with the level played; the first win then stores 2.
TEST_F(LevelLoaderTest, AStoredLevelOf0OrLessPlaysLevel1WithAWarningAndIsStoredAs1) {
  for (const int32_t stored : {0, -1, -20, std::numeric_limits<int32_t>::min()}) {
    SCOPED_TRACE(stored);
    TearDown();
    SetUp();
    prefs->MemoryPreferenceStore::SetInt("Level", stored);
    // The capture opens before Start because the warning is logged while the game starts up.
    LogCapture capture;
    capture.SetQuiet(true);
    Start(0);
    EXPECT_EQ(LoadedLevelName(), "Level_1");
    EXPECT_EQ(Loader().RawLevel(), 1);
    EXPECT_EQ(Loader().CurrentLevel(), 1);
    EXPECT_EQ(Prefs().GetInt("Level", 1), 1);
    ASSERT_FALSE(Services().Recorder().Events().empty());
    EXPECT_EQ(Services().Recorder().Events()[0].Level, 1);
    // Exactly one: reading the bad value several times during start-up must not repeat the
    // warning.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(capture.ContainsSubstring("\"Level\" " + std::to_string(stored))) << "names the key and the value";

    history.clear();
    Loader().HandleNextTapped();
    // Waits for the four expected lines instead of a fixed number of frames, and gives up at the
    // limit of 10.
    ASSERT_TRUE(host->RunUntil([this] { return history.size() >= 4; }, 10));
    EXPECT_EQ(history, (History{"unload Level_1", "store Level 2", "load Level_2", "loaded 2"}));
  }
}

TEST_F(LevelLoaderTest, IncrementLevelSaturatesAtTheTopOfTheRange) {
  Start(0);
  const int32_t top = std::numeric_limits<int32_t>::max();
  // Changes the store behind the running loader, which started at raw level 1. The result can only
  // be the top value if the loader reads the store again and does not add 1 past the int32_t
  // limit.
  prefs->SetInt("Level", top);
  Loader().IncrementLevel();
  EXPECT_EQ(Loader().RawLevel(), top);
}

}  // namespace
}  // namespace quiver
