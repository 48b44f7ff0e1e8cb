/*
 * Checks how the static RemoteConfigAPI turns stored texts into typed tuning values, and what it
 * does with texts it cannot use. A test writes texts into the fixture's RemoteStore, calls a
 * getter, then compares the value and, in several tests, the number of warnings in a LogCapture.
 * Two kinds of getter behave differently: plain values are parsed from the store on each read,
 * while JSON documents are mapped on their first read and kept as one shared record. The facade's
 * state outlives a test, so a table case that needs a first read calls ResetForTests and Attach
 * before it stores its text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/services/RemoteConfigAPI.h"
#include "sdk/remote/RemoteStore.h"

namespace quiver {
namespace {

// A fresh facade over its own store for every test.
class RemoteConfigTest : public ::testing::Test {
 protected:
  // The reset has to come before Attach: it drops the attached store along with the records
  // already mapped, so a document read by an earlier test cannot answer for this one.
  void SetUp() override {
    RemoteConfigAPI::ResetForTests();
    RemoteConfigAPI::Attach(store);
  }
  // Leaves the static facade without a store or kept records, so that tests run later in the same
  // process do not see this fixture's values.
  void TearDown() override { RemoteConfigAPI::ResetForTests(); }
  // Every write uses the File source, so a second Set of the same key replaces the first text
  // instead of competing with it from another source.
  void Set(const std::string& key, const std::string& value) { store->Set(sdk::RemoteSource::File, key, value); }

  // Shared with the facade through Attach. The fixture keeps its own handle, so texts set after
  // Attach still reach the getters.
  std::shared_ptr<sdk::RemoteStore> store = std::make_shared<sdk::RemoteStore>();
};

TEST_F(RemoteConfigTest, AnEmptyStoreGivesEveryDefault) {
  EXPECT_EQ(RemoteConfigAPI::END_OF_LEVEL_TYPE(), EndOfLevelType::standard);
  EXPECT_FALSE(RemoteConfigAPI::ARE_ALL_GATES_BLUE());
  EXPECT_EQ(RemoteConfigAPI::TOUCH_SENSITIVITY(), 10.0f);
  EXPECT_TRUE(RemoteConfigAPI::IS_CROSS_PROMO_ENABLED());
  EXPECT_TRUE(RemoteConfigAPI::IS_IDLE_INCREMENT_ACTIVE());
  EXPECT_TRUE(RemoteConfigAPI::SHOW_INTERSTITIALS_BEFORE_LEVEL_END_POPUP());
  EXPECT_EQ(RemoteConfigAPI::DELAY_NO_THANKS(), 3.0f);
  EXPECT_EQ(RemoteConfigAPI::LEVEL_END_MULTIPLIER(), 3);
  EXPECT_EQ(RemoteConfigAPI::RESTART_FROM_LEVEL(), 4);
  EXPECT_EQ(RemoteConfigAPI::GAME_SPEED(), 8.5f);

  const IdleIncrementConfig& idle = RemoteConfigAPI::IDLE_INCREMENT();
  // The extra parentheses are needed because the preprocessor would otherwise split the macro's
  // arguments at the commas inside the braces.
  EXPECT_EQ(idle.Costs, (std::vector<int32_t>{50, 125, 200, 320, 450, 720, 1000, 1500, 1750, 2000}));
  EXPECT_EQ(idle.Income, (IncomeIncrements{2, 2, 2, 2}));
  EXPECT_EQ(RemoteConfigAPI::ENEMY_HP(), (EnemyHPConfig{10, 5, 3, 1}));
  EXPECT_EQ(RemoteConfigAPI::ENEMY_COINS(), (EnemyCoinConfig{10, 5, 3, 1}));
  // Only the first pass, raw level 1, builds the record; the other levels get that same one back.
  // The default distance of 5 already lies above the minimum of 3 for tight levels, so no level in
  // the list could raise it.
  for (const int32_t rawLevel : {1, 6, 7, 12, 23, 1000}) {
    const FollowerCameraSettings& camera = RemoteConfigAPI::ArrowFollowerCameraSettings(rawLevel);
    EXPECT_EQ(camera.ShoulderOffset, Vec3(0.0f, 4.08f, -0.14f));
    EXPECT_EQ(camera.TrackerOffset, Vec3(0.0f, 1.0f, 7.0f));
    EXPECT_EQ(camera.CameraDistance, 5.0f);
  }
}

// The reset undoes the Attach made in SetUp, so the getters run with no store at all and must
// still answer, for plain values and documents alike.
TEST_F(RemoteConfigTest, AnUnattachedFacadeReadsDefaults) {
  RemoteConfigAPI::ResetForTests();
  EXPECT_EQ(RemoteConfigAPI::GAME_SPEED(), 8.5f);
  EXPECT_EQ(RemoteConfigAPI::ENEMY_HP(), EnemyHPConfig{});
}

// One stored text and the value a getter makes of it.
struct PlainCase {
  const char* key;
  const char* text;
  float expected;  // booleans as 0 / 1, the level-end type as its number
};

// Lets the tables treat plain keys alike by bringing each getter's result to a float. A key
// without a branch fails the test and returns -1, which no table row expects, so the mistake also
// shows in the comparison. A new plain key needs a branch here before it can be used in a table.
float Read(const std::string& key) {
  if (key == "EndOfLevelType") return static_cast<float>(RemoteConfigAPI::END_OF_LEVEL_TYPE());
  if (key == "AreAllGatesBlue") return RemoteConfigAPI::ARE_ALL_GATES_BLUE() ? 1.0f : 0.0f;
  if (key == "TouchSensitivity") return RemoteConfigAPI::TOUCH_SENSITIVITY();
  if (key == "IsCrossPromoEnabled") return RemoteConfigAPI::IS_CROSS_PROMO_ENABLED() ? 1.0f : 0.0f;
  if (key == "IsIdleIncrementActive") return RemoteConfigAPI::IS_IDLE_INCREMENT_ACTIVE() ? 1.0f : 0.0f;
  if (key == "ShowInterstitialsBeforeLevelEndPopup")
    return RemoteConfigAPI::SHOW_INTERSTITIALS_BEFORE_LEVEL_END_POPUP() ? 1.0f : 0.0f;
  if (key == "DelayNoThanks") return RemoteConfigAPI::DELAY_NO_THANKS();
  // A float cannot hold every int32: 2147483647 becomes 2147483648. The expected value in the
  // table is rounded the same way, so the two still match, but neighbouring integers of that size
  // would not be told apart.
  if (key == "LevelEndMultiplier") return static_cast<float>(RemoteConfigAPI::LEVEL_END_MULTIPLIER());
  if (key == "RestartFromLevel") return static_cast<float>(RemoteConfigAPI::RESTART_FROM_LEVEL());
  if (key == "GameSpeed") return RemoteConfigAPI::GAME_SPEED();
  ADD_FAILURE() << "no getter for " << key;
  return -1.0f;
}

// Covers text that fits the key's kind, text that does not, and numbers outside an enum: level-end
// type "3" gives 0, the standard type. Letter case does not matter for booleans, and blanks around
// a number are accepted, but one trailing letter, as in "1,5x", spoils the whole number.
TEST_F(RemoteConfigTest, PlainValuesAreParsedByTheirKindOrFallBackToTheirDefault) {
  const PlainCase cases[] = {
      {"EndOfLevelType", "2", 2.0f},
      {"EndOfLevelType", "1", 1.0f},
      {"EndOfLevelType", "3", 0.0f},
      {"EndOfLevelType", "-1", 0.0f},
      {"EndOfLevelType", "abc", 0.0f},
      {"TouchSensitivity", "15", 15.0f},
      {"TouchSensitivity", "12.5", 10.0f},  // not an integer: the default
      {"IsIdleIncrementActive", "FALSE", 0.0f},
      {"IsIdleIncrementActive", "0", 1.0f},  // not a boolean: the default
      {"AreAllGatesBlue", "True", 1.0f},
      {"IsCrossPromoEnabled", "false", 0.0f},
      {"ShowInterstitialsBeforeLevelEndPopup", "no", 1.0f},
      {"DelayNoThanks", "1.5", 1.5f},
      {"DelayNoThanks", "1,5x", 3.0f},
      {"LevelEndMultiplier", "5", 5.0f},
      {"LevelEndMultiplier", "", 3.0f},
      {"RestartFromLevel", "7", 7.0f},
      {"RestartFromLevel", "99", 99.0f},  // as stored: level arithmetic clamps it
      {"GameSpeed", " 9.25 ", 9.25f},
      {"GameSpeed", "fast", 8.5f},
  };
  for (const PlainCase& c : cases) {
    // Clearing the store is enough between these cases, with no reset of the facade, because plain
    // values are parsed again on each read.
    store->ClearAll();
    Set(c.key, c.text);
    EXPECT_EQ(Read(c.key), c.expected) << c.key << " = \"" << c.text << "\"";
  }
}

// The opposite of the rule for documents: a plain value is not kept, so a changed text shows on
// the very next read.
TEST_F(RemoteConfigTest, PlainValuesFollowTheStoreOnEveryRead) {
  Set("GameSpeed", "9");
  EXPECT_EQ(RemoteConfigAPI::GAME_SPEED(), 9.0f);
  Set("GameSpeed", "11");
  EXPECT_EQ(RemoteConfigAPI::GAME_SPEED(), 11.0f);
}

// Records are written in the order Giant, Regular, Minion, Horde. Income with Minion 7 and Giant 4
// therefore becomes {4, 2, 7, 2}, the two members left out staying at 2. A given Costs array
// replaces the ten default prices as a whole, so two prices remain. Unknown members are ignored.
TEST_F(RemoteConfigTest, DocumentsAreMappedByExactMemberNameAndMissingMembersKeepTheirDefaults) {
  Set("IdleIncrementConfig_v2", R"({"Income": {"Minion": 7, "Giant": 4}, "Costs": [10, 20]})");
  Set("EnemyHP", R"({"Horde": 2, "giant": 99, "Unknown": true})");
  Set("EnemyCoin", R"({"Giant": 1, "Regular": 2, "Minion": 3, "Horde": 4})");
  EXPECT_EQ(RemoteConfigAPI::IDLE_INCREMENT().Costs, (std::vector<int32_t>{10, 20}));
  EXPECT_EQ(RemoteConfigAPI::IDLE_INCREMENT().Income, (IncomeIncrements{4, 2, 7, 2}));
  EXPECT_EQ(RemoteConfigAPI::ENEMY_HP(), (EnemyHPConfig{10, 5, 3, 2}));  // "giant" is not "Giant"
  EXPECT_EQ(RemoteConfigAPI::ENEMY_COINS(), (EnemyCoinConfig{1, 2, 3, 4}));
}

// A bad document for a key: the default record and one warning that names the key.
struct BadDocumentCase {
  const char* key;
  const char* text;
};

// Mapping is all or nothing: in the row with Giant 20 and Regular 2.5, the valid 20 is dropped too
// and Giant stays at 10.
TEST_F(RemoteConfigTest, ABadDocumentGivesTheDefaultRecordAndOneWarningNamingItsKey) {
  const BadDocumentCase cases[] = {
      {"EnemyHP", "{\"Giant\": 20,"},                    // not JSON
      {"EnemyHP", "[1, 2, 3, 4]"},                       // not an object
      {"EnemyHP", "{\"Giant\": \"20\"}"},                // a string for a number
      {"EnemyHP", "{\"Giant\": 20, \"Regular\": 2.5}"},  // a fraction for an integer
      {"EnemyCoin", "{\"Horde\": null}"},
      {"IdleIncrementConfig_v2", "{\"Costs\": [10, \"x\"]}"},
      {"IdleIncrementConfig_v2", "{\"Costs\": []}"},  // no price at all
      {"IdleIncrementConfig_v2", "{\"Income\": 3}"},
      {"ArrowFollowerCamera", "{\"ShoulderOffset\": [0, 1, 2]}"},
      {"ArrowFollowerCamera", "{\"CameraDistance\": \"far\"}"},
  };
  for (const BadDocumentCase& c : cases) {
    // Without this reset the second EnemyHP row would get the record kept from the first one, its
    // text would never be parsed and the expected warning would be missing.
    RemoteConfigAPI::ResetForTests();
    RemoteConfigAPI::Attach(store);
    store->ClearAll();
    Set(c.key, c.text);
    LogCapture capture;
    capture.SetQuiet(true);
    // Made a std::string so that == compares the characters; on two const char* it would compare
    // addresses.
    const std::string key = c.key;
    if (key == "EnemyHP") {
      EXPECT_EQ(RemoteConfigAPI::ENEMY_HP(), EnemyHPConfig{}) << c.text;
      // The second read must be answered from the kept default record; mapping the text again
      // would bring the count below to 2.
      EXPECT_EQ(RemoteConfigAPI::ENEMY_HP(), EnemyHPConfig{}) << c.text;
    } else if (key == "EnemyCoin") {
      EXPECT_EQ(RemoteConfigAPI::ENEMY_COINS(), EnemyCoinConfig{}) << c.text;
      EXPECT_EQ(RemoteConfigAPI::ENEMY_COINS(), EnemyCoinConfig{}) << c.text;
    } else if (key == "IdleIncrementConfig_v2") {
      EXPECT_EQ(RemoteConfigAPI::IDLE_INCREMENT(), IdleIncrementConfig{}) << c.text;
      EXPECT_EQ(RemoteConfigAPI::IDLE_INCREMENT(), IdleIncrementConfig{}) << c.text;
    } else {
      EXPECT_EQ(RemoteConfigAPI::ArrowFollowerCameraSettings(1), FollowerCameraSettings{}) << c.text;
      EXPECT_EQ(RemoteConfigAPI::ArrowFollowerCameraSettings(1), FollowerCameraSettings{}) << c.text;
    }
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1) << c.key << " = " << c.text;
    EXPECT_TRUE(capture.ContainsSubstring(std::string("\"") + c.key + "\"")) << c.key << " = " << c.text;
  }
}

// A value that parses but would break the economy or the run: the key's default and one warning a
// process naming the key and the value, however often it is read.
struct RefusedPlainCase {
  const char* key;
  const char* text;
  float expected;  // the key's default
};

// These texts parse as numbers but fall outside the range the key accepts. The value is refused on
// each read, yet reported once.
TEST_F(RemoteConfigTest, APlainValueThatBreaksTheEconomyOrTheRunGivesTheDefaultAndOneWarning) {
  const RefusedPlainCase cases[] = {
      {"LevelEndMultiplier", "0", 3.0f},    // a watched video pays nothing
      {"LevelEndMultiplier", "-10", 3.0f},  // a watched video takes coins away
      {"TouchSensitivity", "0", 10.0f},     // steering does nothing
      {"TouchSensitivity", "-4", 10.0f},    // steering is reversed
      {"GameSpeed", "0", 8.5f},             // the level never ends
      {"GameSpeed", "-3", 8.5f},
      {"GameSpeed", "-0", 8.5f},
      {"GameSpeed", "1e-50", 8.5f},   // rounds to 0
      {"GameSpeed", "1000.5", 8.5f},  // gates passed between two frames
      {"GameSpeed", "1e39", 8.5f},    // beyond every float
      {"GameSpeed", "inf", 8.5f},
      {"GameSpeed", "-Infinity", 8.5f},
      {"GameSpeed", "NaN", 8.5f},
      {"DelayNoThanks", "-1", 3.0f},
      {"DelayNoThanks", "1e9", 3.0f},  // the decline never appears
  };
  for (const RefusedPlainCase& c : cases) {
    // The warning is given once a process, so each case begins with the facade's state cleared, as
    // in a new process.
    RemoteConfigAPI::ResetForTests();
    RemoteConfigAPI::Attach(store);
    store->ClearAll();
    Set(c.key, c.text);
    LogCapture capture;
    capture.SetQuiet(true);
    // Three reads, because a plain value is parsed anew each time: a warning tied to the parse
    // alone would be counted three times.
    for (int read = 0; read < 3; ++read) EXPECT_EQ(Read(c.key), c.expected) << c.key << " = \"" << c.text << "\"";
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1) << c.key << " = \"" << c.text << "\"";
    // The message must carry the text as stored, not the parsed number: for "1e-50" it names 1e-50
    // rather than 0.
    EXPECT_TRUE(capture.ContainsSubstring(std::string("\"") + c.key + "\" = \"" + c.text + "\""))
        << c.key << " = \"" << c.text << "\"";
  }
}

// Marks the accepted side of the limits: a GameSpeed of 1000 is kept where 1000.5 is refused. The
// record type is borrowed from the test above, but here the expected field holds the kept value,
// except in the last three rows, whose texts cannot be read as the key's kind and give the default
// silently.
TEST_F(RemoteConfigTest, PlainValuesAtTheEdgeOfWhatTheGameTakesAreKeptWithoutAWord) {
  const RefusedPlainCase cases[] = {
      {"LevelEndMultiplier", "1", 1.0f},
      {"LevelEndMultiplier", "2147483647", 2147483647.0f},  // the wallet saturates
      {"TouchSensitivity", "1", 1.0f},
      {"GameSpeed", "0.01", 0.01f},
      {"GameSpeed", "1000", 1000.0f},
      {"GameSpeed", "9,5", 95.0f},  // odd but as the parse rules have it: "," groups digits
      {"DelayNoThanks", "0", 0.0f},
      {"DelayNoThanks", "60", 60.0f},
      {"GameSpeed", "fast", 8.5f},  // cannot be read at all: the default, nothing said
      {"TouchSensitivity", "12.5", 10.0f},
      {"LevelEndMultiplier", "99999999999", 3.0f},
  };
  for (const RefusedPlainCase& c : cases) {
    RemoteConfigAPI::ResetForTests();
    RemoteConfigAPI::Attach(store);
    store->ClearAll();
    Set(c.key, c.text);
    LogCapture capture;
    capture.SetQuiet(true);
    EXPECT_EQ(Read(c.key), c.expected) << c.key << " = \"" << c.text << "\"";
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0) << c.key << " = \"" << c.text << "\"";
  }
}

// One refused member discards its valid neighbours: with Minion -5 and Giant 30, Giant goes back
// to 10. In the last row the prices 10 and 20 are fine, but the negative income sends Costs back
// to the ten defaults as well.
TEST_F(RemoteConfigTest, ADocumentWithAValueThatBreaksTheEconomyGivesTheWholeDefaultRecordAndOneWarning) {
  const BadDocumentCase cases[] = {
      {"EnemyCoin", R"({"Giant": 20, "Regular": -1})"},  // a kill takes coins away
      {"EnemyCoin", R"({"Horde": -2147483648})"},
      {"EnemyHP", R"({"Giant": 0})"},
      {"EnemyHP", R"({"Minion": -5, "Giant": 30})"},
      {"IdleIncrementConfig_v2", R"({"Costs": [50, -125, 200]})"},  // buying pays the player
      {"IdleIncrementConfig_v2", R"({"Costs": [-1]})"},
      {"IdleIncrementConfig_v2", R"({"Costs": [10, 20], "Income": {"Horde": -3}})"},
  };
  for (const BadDocumentCase& c : cases) {
    RemoteConfigAPI::ResetForTests();
    RemoteConfigAPI::Attach(store);
    store->ClearAll();
    Set(c.key, c.text);
    LogCapture capture;
    capture.SetQuiet(true);
    const std::string key = c.key;
    for (int read = 0; read < 3; ++read) {
      if (key == "EnemyHP") {
        EXPECT_EQ(RemoteConfigAPI::ENEMY_HP(), EnemyHPConfig{}) << c.text;
      } else if (key == "EnemyCoin") {
        EXPECT_EQ(RemoteConfigAPI::ENEMY_COINS(), EnemyCoinConfig{}) << c.text;
      } else {
        EXPECT_EQ(RemoteConfigAPI::IDLE_INCREMENT(), IdleIncrementConfig{}) << c.text;
      }
    }
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1) << c.key << " = " << c.text;
    // Documents appear between single quotes in the warning, whereas plain values appear between
    // double quotes.
    EXPECT_TRUE(capture.ContainsSubstring("\"" + key + "\" = '" + c.text + "'")) << c.key << " = " << c.text;
  }
}

// The lowest accepted numbers differ by record: 0 for coins, prices and income, but 1 for hit
// points. The largest int32 passes in each of the three documents. No reset is needed between
// them, since each key is read here for the first time.
TEST_F(RemoteConfigTest, DocumentsAtTheEdgeOfWhatTheGameTakesAreKept) {
  Set("EnemyCoin", R"({"Giant": 0, "Regular": 0, "Minion": 0, "Horde": 0})");
  Set("EnemyHP", R"({"Giant": 1, "Regular": 1, "Minion": 1, "Horde": 2147483647})");
  Set("IdleIncrementConfig_v2", R"({"Costs": [0, 0, 2147483647], "Income": {"Giant": 0}})");
  LogCapture capture;
  EXPECT_EQ(RemoteConfigAPI::ENEMY_COINS(), (EnemyCoinConfig{0, 0, 0, 0}));
  EXPECT_EQ(RemoteConfigAPI::ENEMY_HP(), (EnemyHPConfig{1, 1, 1, 2147483647}));
  EXPECT_EQ(RemoteConfigAPI::IDLE_INCREMENT().Costs, (std::vector<int32_t>{0, 0, 2147483647}));
  EXPECT_EQ(RemoteConfigAPI::IDLE_INCREMENT().Income, (IncomeIncrements{0, 2, 2, 2}));
  EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
}

TEST_F(RemoteConfigTest, DocumentsAreReadOnceAndSharedForTheRestOfTheProcess) {
  Set("EnemyHP", R"({"Giant": 20})");
  const EnemyHPConfig& first = RemoteConfigAPI::ENEMY_HP();
  Set("EnemyHP", R"({"Giant": 30})");
  const EnemyHPConfig& second = RemoteConfigAPI::ENEMY_HP();
  // Comparing addresses proves that both calls hand out the same record, not merely equal ones. A
  // reference taken earlier therefore keeps its 20 although the store now says 30.
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(second.Giant, 20);
}

// An empty text counts as no document, not as broken JSON, which would have been reported.
TEST_F(RemoteConfigTest, AnEmptyDocumentGivesTheDefaultsWithoutAWarning) {
  Set("EnemyCoin", "");
  LogCapture capture;
  EXPECT_EQ(RemoteConfigAPI::ENEMY_COINS(), EnemyCoinConfig{});
  EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
}

// The camera's minimum distance on three tight levels, decided by the level of the first call.
struct CameraCase {
  // With nullptr the key is left out of the store.
  const char* restartFromLevel;  // nullptr: the default 4
  // May be negative or lie past the last level; the level actually played is worked out from it
  // and the restart level.
  int32_t firstRawLevel;
  float distance;
};

// The rows agree with raw levels above 20 cycling from the restart level to 20. With the default
// restart of 4 that is 17 levels, so raw 27 plays 4 + (27 - 21) % 17 = 10 and raw 23 plays 4 + 2 =
// 6. Restarting from 1, raw 26 plays 1 + 5 = 6, a tight level, so the distance becomes 3.
TEST_F(RemoteConfigTest, TheFollowCameraKeepsAtLeastDistance3OnLevels6And7And12OfTheFirstCall) {
  const CameraCase cases[] = {
      {nullptr, 6, 3.0f},  {nullptr, 7, 3.0f},  {nullptr, 12, 3.0f}, {nullptr, 5, 2.0f},
      {nullptr, 0, 2.0f},  {nullptr, -6, 2.0f}, {nullptr, 27, 2.0f},  // plays level 10
      {nullptr, 23, 3.0f},                                            // plays level 6
      {"1", 26, 3.0f},                                                // plays level 6 when play restarts from 1
      {"20", 26, 2.0f},                                               // plays level 20
      {"30", 26, 2.0f},  // clamped to 20: plays level 20 rather than running away
  };
  for (const CameraCase& c : cases) {
    RemoteConfigAPI::ResetForTests();
    RemoteConfigAPI::Attach(store);
    store->ClearAll();
    // The distance 2 is chosen below the minimum of 3, so raising it is visible on tight levels
    // and its absence visible on the others.
    Set("ArrowFollowerCamera", R"({"CameraDistance": 2, "TrackerOffset": {"x": 1, "y": 2, "z": 3}})");
    if (c.restartFromLevel) Set("RestartFromLevel", c.restartFromLevel);
    LogCapture capture;
    capture.SetQuiet(true);
    const FollowerCameraSettings& first = RemoteConfigAPI::ArrowFollowerCameraSettings(c.firstRawLevel);
    EXPECT_EQ(first.CameraDistance, c.distance) << "first raw level " << c.firstRawLevel;
    EXPECT_EQ(first.TrackerOffset, Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(first.ShoulderOffset, Vec3(0.0f, 4.08f, -0.14f));  // left out: the default
    // Every later call returns the record of the first, whatever its level.
    for (const int32_t later : {5, 6, 12, 23}) {
      // The later levels mix tight and ordinary ones, so a record adjusted again on a later call
      // would show whichever kind came first.
      EXPECT_EQ(&RemoteConfigAPI::ArrowFollowerCameraSettings(later), &first);
      EXPECT_EQ(RemoteConfigAPI::ArrowFollowerCameraSettings(later).CameraDistance, c.distance);
    }
  }
}

// The tight levels set a lower bound, not a fixed distance: 8.5 is already above 3 and stays.
TEST_F(RemoteConfigTest, AMappedDistanceAboveTheMinimumIsKeptOnTightLevels) {
  Set("ArrowFollowerCamera", R"({"CameraDistance": 8.5})");
  EXPECT_EQ(RemoteConfigAPI::ArrowFollowerCameraSettings(6).CameraDistance, 8.5f);
}

TEST_F(RemoteConfigTest, TheDefaultBuildersReturnANewRecordEveryCall) {
  IdleIncrementConfig changed = RemoteConfigAPI::defaultIdleIncrementConfig();
  // An eleventh price goes into the local copy only; the next call must still return ten.
  changed.Costs.push_back(1);
  EXPECT_EQ(RemoteConfigAPI::defaultIdleIncrementConfig().Costs.size(), 10u);
  // The level passed in makes no difference to the default record, even between tight level 6 and
  // a raw level far past the last one.
  EXPECT_EQ(RemoteConfigAPI::defaultArrowFollowerCameraSettings(6),
            RemoteConfigAPI::defaultArrowFollowerCameraSettings(99));
}

}  // namespace
}  // namespace quiver
