// Level files: every shipped level validates, and each kind of bad data is reported with the file,
// the field's path and the value, all problems at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "game/content/level/LevelLoading.h"
#include "shipped_levels_fixture.h"

namespace quiver {
namespace {

using nlohmann::json;

// The levels/ folder of this source tree (this file is tests/game/level_validation_test.cpp).
std::filesystem::path SourceLevels() { return testing::ShippedLevelsFolder(); }

// A small level with a fork and a merge: trunk -> left / right -> final, finish on final.
json ForkLevel() {
  // The spoiling cases address this text by index, so the order of tracks, junctions and gates
  // matters to them: gates[1] is the row on the left branch and tracks[3] is the final stretch.
  // Merge names the final track twice because a junction the swarm reaches needs connections 1 and
  // 2, even where both lead the same way.
  return json::parse(R"({
    "format": 1,
    "tracks": [
      {"name": "trunk", "points": [[0,0,0],[0,0,20],[0,0,40]]},
      {"name": "left",  "points": [[0,0,40],[-4,0,60],[0,0,80]]},
      {"name": "right", "points": [[0,0,40],[4,0,60],[0,0,80]]},
      {"name": "final", "points": [[0,0,80],[0,0,100]]}
    ],
    "junctions": [
      {"name": "Fork",  "connections": [{"track":"trunk","point":2},{"track":"left","point":0},{"track":"right","point":0}]},
      {"name": "Merge", "connections": [{"track":"left","point":2},{"track":"final","point":0},{"track":"final","point":0},{"track":"right","point":2}]}
    ],
    "analyzerZones": [{"track": "trunk", "from": 0.6, "to": 0.9}],
    "gates": [
      {"track": "trunk", "at": 0.2, "left": {"op": "add", "amount": 5}, "right": {"op": "divide", "amount": 2}},
      {"track": "left",  "at": 0.5, "middle": {"op": "multiply", "amount": 2}},
      {"track": "right", "at": 0.5, "middle": {"op": "substract", "amount": 3, "x": -1.9, "moving": {"duration": 1}}}
    ],
    "enemies": [{"kind": "regular", "track": "final", "at": 0.3}],
    "finishLine": {"track": "final", "at": 0.9}
  })");
}

// Goes through the text parser, so no file is read. The name given here is only the prefix that
// the expected problem lines start with.
LevelLoadResult Load(const json& level) { return ParseLevelText("Level_3.json", level.dump()); }

// A good rider and walker on the trunk, with some members replaced (null removes one).
json WithChanges(json entry, const json& changes) {
  // Members are replaced whole, not merged: a new "target" holding only "x" loses the "at" of the
  // old one. An empty set of changes returns the entry as it came. The entry is a copy, so the
  // caller's value stays untouched.
  for (const auto& [key, value] : changes.items()) {
    if (value.is_null())
      entry.erase(key);
    else
      entry[key] = value;
  }
  return entry;
}
json Rider(const json& changes) {
  // Halfway along the trunk at speed 3 is valid in the fork level, so a problem reported for a
  // changed rider comes from the change.
  return WithChanges(json{{"kind", "regular"}, {"track", "trunk"}, {"at", 0.5}, {"speed", 3}}, changes);
}
json Walker(const json& changes) {
  // The walker starts at x = -8, off the road, which is allowed; only its target has to lie on the
  // track. Speed is left out so that the default applies.
  return WithChanges(
      json{{"kind", "minion"}, {"track", "trunk"}, {"at", 0.5}, {"x", -8}, {"target", {{"at", 0.5}, {"x", 0}}}},
      changes);
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

TEST(LevelFiles, EveryShippedLevelValidates) {
  const std::filesystem::path folder = SourceLevels();
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  // Counts the level files found, so that a folder without any does not pass as if its levels had
  // been checked.
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".json") continue;
    const LevelLoadResult result = LoadLevelFile(entry.path().string());
    EXPECT_TRUE(result.Ok()) << Joined(result.Problems);
    ++checked;
  }
  EXPECT_GE(checked, 2);
}

// The first five levels together use every piece of the road, and bring them in order: level 1 is
// gates alone, enemies come on level 2, the first fork and moving gate on level 3.
TEST(LevelFiles, TheFirstLevelsBringEveryPieceInTurn) {
  // Holds the number of the first level that shows each piece. 0 means not seen yet, which works
  // because levels count from 1, and the tests for 0 below keep later levels from overwriting it.
  struct Firsts {
    int enemies = 0;
    int fork = 0;
    int moving = 0;
  } first;
  std::vector<std::string> kinds;
  for (int n = 1; n <= 5; ++n) {
    const LevelLoadResult result = LoadLevelFile((SourceLevels() / LevelFileName(n)).string());
    // Has to be an ASSERT: a failed load has problems instead of a usable level, and the next line
    // dereferences it.
    ASSERT_TRUE(result.Ok()) << Joined(result.Problems);
    const LevelFile& level = *result.Level;
    if (first.fork == 0 && !level.Junctions.empty()) first.fork = n;
    if (first.enemies == 0 && !level.Enemies.empty()) first.enemies = n;
    for (const LevelGateRow& row : level.Gates) {
      if (first.moving == 0 && (row.Left.Moving || row.Middle.Moving || row.Right.Moving)) first.moving = n;
    }
    for (const LevelEnemy& enemy : level.Enemies) kinds.push_back(enemy.Kind);
  }
  EXPECT_EQ(first.enemies, 2) << "level 1 teaches steering with gates alone";
  EXPECT_EQ(first.fork, 3);
  EXPECT_EQ(first.moving, 3);
  for (const char* kind : {"giant", "regular", "minion", "horde", "shield"}) {
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << kind;
  }
}

// All twenty levels exist, and together they use every piece the game has: moving enemies in
// several levels, zones that force a fork, levels with more than one fork, giants on the track,
// enemies that pay nothing, bosses standing wide and deep.
TEST(LevelFiles, TheTwentyLevelsAllExistAndTogetherUseEveryPiece) {
  // The counters count levels, not pieces: a level with three riders adds 1 to withRiders.
  int withMovers = 0;
  int withRiders = 0;
  int withWalkers = 0;
  int withZones = 0;
  int withSeveralForks = 0;
  int withGiantsOnTheTrack = 0;
  int withUnpaidEnemies = 0;
  float widestBoss = 0.0f;
  float deepestBoss = 0.0f;
  std::vector<std::string> ops;
  for (int n = 1; n <= 20; ++n) {
    const LevelLoadResult result = LoadLevelFile((SourceLevels() / LevelFileName(n)).string());
    ASSERT_TRUE(result.Ok()) << Joined(result.Problems);
    const LevelFile& level = *result.Level;
    withRiders += level.Riders.empty() ? 0 : 1;
    withWalkers += level.Walkers.empty() ? 0 : 1;
    // A level with both riders and walkers adds 1 here, so this number can be smaller than the
    // riders' and walkers' counts together.
    withMovers += level.Riders.empty() && level.Walkers.empty() ? 0 : 1;
    withZones += level.AnalyzerZones.empty() ? 0 : 1;
    // A real fork sends connections 1 and 2 to different tracks. The Merge junction of the fork
    // level above has four connections but would not count, since both of those lead to "final".
    // The size check comes first so that indexes 1 and 2 exist.
    const auto forks = std::count_if(level.Junctions.begin(), level.Junctions.end(), [](const LevelJunction& j) {
      return j.Connections.size() >= 3 && j.Connections[1].Track != j.Connections[2].Track;
    });
    withSeveralForks += forks >= 2 ? 1 : 0;
    const bool giant =
        std::any_of(level.Enemies.begin(), level.Enemies.end(), [](const LevelEnemy& e) { return e.Kind == "giant"; });
    withGiantsOnTheTrack += giant ? 1 : 0;
    const bool unpaid =
        std::any_of(level.Enemies.begin(), level.Enemies.end(), [](const LevelEnemy& e) { return !e.PaysCoins; });
    withUnpaidEnemies += unpaid ? 1 : 0;
    for (const LevelEndEnemy& enemy : level.StandardEnd.Enemies) {
      if (!enemy.Boss) continue;
      // Place[0] is the sideways position and can be negative, so a boss at -5 counts as 5 wide.
      widestBoss = std::max(widestBoss, std::fabs(enemy.Place[0]));
      deepestBoss = std::max(deepestBoss, enemy.Place[1]);
    }
    for (const LevelGateRow& row : level.Gates) {
      for (const LevelGate* gate : {&row.Left, &row.Middle, &row.Right}) {
        // A row may fill only some of its three slots; the operation of an empty slot must not
        // count as used.
        if (gate->Present) ops.push_back(gate->Op);
      }
    }
  }
  EXPECT_GE(withMovers, 4) << "riders and walkers";
  EXPECT_GE(withRiders, 2);
  EXPECT_GE(withWalkers, 2);
  EXPECT_GE(withZones, 2);
  EXPECT_GE(withSeveralForks, 3);
  EXPECT_GE(withGiantsOnTheTrack, 5);
  EXPECT_GE(withUnpaidEnemies, 5);
  // The platform reaches 6 to each side and from 4 to 44 in depth, so these limits ask for bosses
  // close to its edges.
  EXPECT_GE(widestBoss, 5.0f);
  EXPECT_GE(deepestBoss, 38.0f);
  for (const char* op : {"add", "substract", "multiply", "divide"}) {
    EXPECT_NE(std::find(ops.begin(), ops.end(), op), ops.end()) << op;
  }
}

TEST(LevelFiles, TheForkFixtureIsAValidLevel) {
  // If the unspoilt level had a problem of its own, the fault cases below could no longer show
  // that their change caused the refusal.
  const LevelLoadResult result = Load(ForkLevel());
  EXPECT_TRUE(result.Ok()) << Joined(result.Problems);
  json moving = ForkLevel();
  // The entries mix members that are given with members left out, so optional ones such as x,
  // direction and paysCoins are tried both ways.
  moving["riders"] = {Rider({{"direction", "backward"}, {"x", -1}}), Rider({{"track", "left"}, {"kind", "giant"}})};
  moving["walkers"] = {Walker({}), Walker({{"paysCoins", false}, {"speed", 0.5}})};
  const LevelLoadResult withMovers = Load(moving);
  ASSERT_TRUE(withMovers.Ok()) << Joined(withMovers.Problems);
  EXPECT_EQ(withMovers.Level->Riders[0].Direction, "backward");
  EXPECT_EQ(withMovers.Level->Walkers[1].PaysCoins, false);
  EXPECT_EQ(withMovers.Level->Walkers[0].Speed, 1.5f) << "the walker's default pace";
}

// One fault: a label for failure messages, the change that makes a valid level bad, and the
// complete problem line it must cause.
struct BadCase {
  const char* what;
  std::function<void(json&)> spoil;
  const char* expected;  // one of the problem lines, exactly
};

// Each case spoils the fork level its own way; the file is refused with the expected line among its
// problems.
void ExpectEachReported(std::span<const BadCase> cases) {
  for (const BadCase& c : cases) {
    json level = ForkLevel();
    // Works on a new copy of the fork level in each round, so the faults do not add up.
    c.spoil(level);
    const LevelLoadResult result = Load(level);
    EXPECT_FALSE(result.Ok()) << c.what;
    // The whole line must match, wording included, but other problems may stand beside it: one
    // spoilt field can break more than one rule.
    EXPECT_NE(std::find(result.Problems.begin(), result.Problems.end(), c.expected), result.Problems.end())
        << c.what << "\nexpected: " << c.expected << "\ngot:\n"
        << Joined(result.Problems);
  }
}

TEST(LevelFiles, EachFaultIsReportedWithFileFieldAndValue) {
  const BadCase cases[] = {
      {"a divide by zero", [](json& l) { l["gates"][0]["right"]["amount"] = 0; },
       "Level_3.json: gates[0].right.amount: a divide gate needs an operand of at least 1, got 0"},
      {"a negative add", [](json& l) { l["gates"][0]["left"]["amount"] = -4; },
       "Level_3.json: gates[0].left.amount: an add gate needs an operand of at least 1, got -4"},
      {"a misspelt operation", [](json& l) { l["gates"][0]["left"]["op"] = "subtract"; },
       "Level_3.json: gates[0].left.op: the operation is one of add, substract, multiply, divide, got \"subtract\""},
      {"a missing operand", [](json& l) { l["gates"][1]["middle"].erase("amount"); },
       "Level_3.json: gates[1].middle.amount: missing: give the operand, a whole number of at least 1"},
      {"a row inside the start guard", [](json& l) { l["gates"][0]["at"] = 0.005; },
       "Level_3.json: gates[0].at: a row of gates must lie from 0.01 to 1 along the track, got 0.005"},
      {"a row too close to the one before it on the same ride",
       [](json& l) {
         // The new row is appended and so becomes gates[3], although it stands right behind
         // gates[0] on the ride. The gap is 0.205 - 0.2 = 0.005, less than the 0.01 required.
         l["gates"].push_back({{"track", "trunk"}, {"at", 0.205}, {"middle", {{"op", "add"}, {"amount", 1}}}});
       },
       "Level_3.json: gates[3].at: stands within 0.01 of gates[0] (at 0.2) on the same ride, so it would not be "
       "counted; put one row in both slots or move it, got 0.205"},
      {"gates of one row overlapping", [](json& l) { l["gates"][0]["right"]["x"] = -1.0; },
       "Level_3.json: gates[0].right: overlaps the left gate (-2.9 to -0.1 across the track), got -2.4 to 0.4"},
      {"a moving gate without a sweep time", [](json& l) { l["gates"][2]["middle"]["moving"]["duration"] = 0; },
       "Level_3.json: gates[2].middle.moving.duration: a sweep takes more than 0 seconds, got 0"},
      {"a gate off the track", [](json& l) { l["gates"][1]["middle"]["x"] = 3.5; },
       "Level_3.json: gates[1].middle.x: the gate must stand on the track, within 3 of its centre line, got 3.5"},
      {"an unknown enemy kind", [](json& l) { l["enemies"][0]["kind"] = "boss"; },
       "Level_3.json: enemies[0].kind: the kind is one of giant, regular, minion, horde, shield, got \"boss\""},
      {"an enemy past the finish line", [](json& l) { l["enemies"][0]["at"] = 0.95; },
       "Level_3.json: enemies[0].at: the enemy stands at or past the finish line (0.9), got 0.95"},
      {"no finish line", [](json& l) { l.erase("finishLine"); },
       "Level_3.json: finishLine: missing: give the finish line's track and position (\"at\")"},
      {"a finish line on an unknown track", [](json& l) { l["finishLine"]["track"] = "finale"; },
       "Level_3.json: finishLine.track: no track is called \"finale\"; name one of the level's tracks"},
      {"a junction point past the track's end", [](json& l) { l["junctions"][0]["connections"][0]["point"] = 3; },
       "Level_3.json: junctions[0].connections[0].point: track \"trunk\" has control points 0 to 2, got 3"},
      {"a fork with its branches swapped",
       [](json& l) { std::swap(l["junctions"][0]["connections"][1], l["junctions"][0]["connections"][2]); },
       "Level_3.json: junctions[0].connections: connection 1 must lead to the left branch and 2 to the right one, "
       "but \"right\" runs right of \"left\"; swap them"},
      {"a fork the swarm reaches with two connections only", [](json& l) { l["junctions"][0]["connections"].erase(2); },
       "Level_3.json: junctions[0].connections: the swarm reaches this junction, so it needs connections 0 "
       "(arriving), 1 (left) and 2 (right), got 2"},
      {"a branch that never meets the finish line", [](json& l) { l["junctions"].erase(1); },
       "Level_3.json: tracks[1]: the swarm can ride track \"left\" to its end without crossing the finish line; "
       "join it onward with a junction or move the finish line onto it"},
      {"tracks that do not meet at their junction",
       [](json& l) {
         // Moves the left branch's first point from (0, 0, 40) to (1, 0, 40), while the trunk
         // still ends at (0, 0, 40): a gap of 1 unit.
         l["tracks"][1]["points"][0] = {1, 0, 40};
       },
       "Level_3.json: junctions[0].connections[1]: the joined point lies 1 units from connection 0's point; the "
       "tracks must meet there"},
      {"no arrow starting active",
       [](json& l) {
         // The fork level has no "arrows" section, so this assignment creates one with a single
         // member and the pool keeps its default of 300.
         l["arrows"] = {{"active", 0}};
       },
       "Level_3.json: arrows.active: 1 to 300 arrows (the pool) start active, got 0"},
      {"a pool beyond the most arrows laid out",
       [](json& l) {
         // One more than the largest pool, 300.
         l["arrows"] = {{"pool", 301}};
       },
       "Level_3.json: arrows.pool: the pool holds 1 to 300 arrows, got 301"},
      {"a steering curve touching zero",
       [](json& l) {
         // The inner pairs begin with a number, so the JSON library keeps them as arrays; pairs
         // that begin with a string would turn into an object. The second key's spread is a
         // divisor, which is why 0 is refused.
         l["steering"] = {{"curve", {{0, 2}, {1, 0}}}};
       },
       "Level_3.json: steering.curve[1][1]: the spread divisor must be above 0, got 0"},
      {"a follow camera above the level ends' cameras",
       [](json& l) {
         // The first value past the allowed range, which ends at 19.
         l["camera"] = {{"priority", 20}};
       },
       "Level_3.json: camera.priority: the follow camera's priority is 0 to 19, got 20"},
      {"a number written as text", [](json& l) { l["gates"][0]["left"]["amount"] = "5"; },
       "Level_3.json: gates[0].left.amount: expected an integer that fits 32 bits, found a string \"5\""},
      {"an analyzer zone ending before it starts", [](json& l) { l["analyzerZones"][0]["to"] = 0.5; },
       "Level_3.json: analyzerZones[0].to: the zone must end after it starts (from 0.6), got 0.5"},
      {"a rider of an unknown kind",
       [](json& l) {
         l["riders"] = {Rider({{"kind", "ghost"}})};
       },
       "Level_3.json: riders[0].kind: the kind is one of giant, regular, minion, horde, shield, got \"ghost\""},
      {"a rider standing still",
       [](json& l) {
         // The lower bound is exclusive, so 0 itself is refused; the next case tries the upper
         // side, where 8 is the last speed allowed.
         l["riders"] = {Rider({{"speed", 0}})};
       },
       "Level_3.json: riders[0].speed: a rider rides above 0 and up to 8 units a second, got 0"},
      {"a rider faster than the swarm",
       [](json& l) {
         l["riders"] = {Rider({{"speed", 9}})};
       },
       "Level_3.json: riders[0].speed: a rider rides above 0 and up to 8 units a second, got 9"},
      {"a rider with a misspelt direction",
       [](json& l) {
         // One letter too many: the word must match exactly, with no guessing at what was meant.
         l["riders"] = {Rider({{"direction", "backwards"}})};
       },
       "Level_3.json: riders[0].direction: the direction is forward or backward, got \"backwards\""},
      {"a rider off the road",
       [](json& l) {
         // The limit applies to both sides of the centre line, so -3.5 fails just as 3.5 would.
         l["riders"] = {Rider({{"x", -3.5}})};
       },
       "Level_3.json: riders[0].x: the rider must stand on the track, within 3 of its centre line, got -3.5"},
      {"a rider past the finish line",
       [](json& l) {
         // Exactly on the finish line, which already counts as past it: the rider must stand
         // before 0.9. The track is changed as well because the finish line lies on "final".
         l["riders"] = {Rider({{"track", "final"}, {"at", 0.9}})};
       },
       "Level_3.json: riders[0].at: the rider stands at or past the finish line (0.9), got 0.9"},
      {"a rider on an unknown track",
       [](json& l) {
         l["riders"] = {Rider({{"track", "side"}})};
       },
       "Level_3.json: riders[0].track: no track is called \"side\"; name one of the level's tracks"},
      {"a walker with nowhere to go",
       [](json& l) {
         // A null in the changes makes the helper erase the member, so the file has no target at
         // all instead of a null one.
         l["walkers"] = {Walker({{"target", nullptr}})};
       },
       "Level_3.json: walkers[0].target: missing: give the point it walks to, {\"at\", \"x\"} on its track"},
      {"a walker whose target is off the road",
       [](json& l) {
         // The walker's own start at x = -8 is no problem; the same limit of 3 that riders have
         // applies only to where it ends up.
         l["walkers"] = {Walker({{"target", {{"at", 0.5}, {"x", 4}}}})};
       },
       "Level_3.json: walkers[0].target.x: the walker's target must stand on the track, within 3 of its centre line, "
       "got 4"},
      {"a walker whose target is past the finish line",
       [](json& l) {
         // The start at 0.5 on the final track is before the finish line, so only the target at
         // 0.95 is at fault.
         l["walkers"] = {Walker({{"track", "final"}, {"target", {{"at", 0.95}}}})};
       },
       "Level_3.json: walkers[0].target.at: the walker's target stands at or past the finish line (0.9), got 0.95"},
      {"a walker starting far out of sight",
       [](json& l) {
         // Walkers may start well off the road, but no further than 20 from the centre line on
         // either side.
         l["walkers"] = {Walker({{"x", 25}})};
       },
       "Level_3.json: walkers[0].x: a walker starts within 20 of the centre line, got 25"},
      {"a walker without a place along the track",
       [](json& l) {
         // Only the walker's own "at" is removed. The one inside its target stays, and it must not
         // stand in for the missing one.
         l["walkers"] = {Walker({{"at", nullptr}})};
       },
       "Level_3.json: walkers[0].at: missing: give a walker, a fraction of the track from 0.01 to 1"},
  };
  ExpectEachReported(cases);
}

// A fault deep in a list of lists, or in a level end's section, names every step of its path: the
// list, the entry, the member, the entry within that member.
TEST(LevelFiles, AFaultDeepInTheFileIsNamedByItsWholePath) {
  // One byte over the limit of 100. The parentheses matter: braces would make a string of two
  // characters.
  const std::string longName(101, 'n');
  // A track the swarm never reaches: nothing joins it to the ride.
  const auto withSpareTrack = [](json& l) {
    // Appended last as tracks[4], so the indexes the other cases use stay the same. It lies 20
    // units to the side and no junction names it.
    l["tracks"].push_back({{"name", "spare"}, {"points", {{20, 0, 0}, {20, 0, 50}}}});
  };
  // Standard-end enemies, all on the platform (x within 6, z from 4 to 44), the first a boss.
  const auto endEnemies = [](json& l, const json& second) {
    // The entry under test goes in the middle, at index 1, between two valid ones, so the reported
    // path must carry the right index and not simply the first. Writing to "standardEnd" creates
    // the section, which the fork level leaves out.
    l["standardEnd"]["enemies"] = {
        {{"kind", "giant"}, {"boss", true}, {"place", {0, 30}}}, second, {{"kind", "minion"}, {"place", {2, 10}}}};
  };
  const BadCase cases[] = {
      // tracks[t].points[p] and the coordinates within
      {"a control point on the one before it",
       [](json& l) {
         // The right branch starts at (0, 0, 40), so its second point now coincides with its
         // first.
         l["tracks"][2]["points"][1] = {0, 0, 40};
       },
       "Level_3.json: tracks[2].points[1]: stands on the control point before it; control points must be apart"},
      {"a control point of two numbers",
       [](json& l) {
         // The wrong count is reported for the point as a whole, without a coordinate index, since
         // no single coordinate is at fault.
         l["tracks"][3]["points"][1] = {0, 100};
       },
       "Level_3.json: tracks[3].points[1]: a control point is three numbers [x, y, z], got 2"},
      {"a coordinate out of the world", [](json& l) { l["tracks"][2]["points"][2][1] = 20000; },
       "Level_3.json: tracks[2].points[2][1]: a coordinate lies within 10000 of 0, got 20000"},
      {"a track too narrow", [](json& l) { l["tracks"][1]["width"] = 1; },
       "Level_3.json: tracks[1].width: a track is 2 to 40 units wide, got 1"},
      {"two tracks of one name", [](json& l) { l["tracks"][3]["name"] = "left"; },
       "Level_3.json: tracks[3].name: another track is already called \"left\""},
      // junctions[j].connections[c]
      {"a connection to no track", [](json& l) { l["junctions"][1]["connections"][3]["track"] = "nowhere"; },
       "Level_3.json: junctions[1].connections[3].track: no track is called \"nowhere\"; name one of the level's "
       "tracks"},
      {"a connection without its point", [](json& l) { l["junctions"][1]["connections"][2].erase("point"); },
       "Level_3.json: junctions[1].connections[2].point: missing: give the index of the control point joined here"},
      {"a connection's track name too long",
       [&longName](json& l) { l["junctions"][1]["connections"][0]["track"] = longName; },
       "Level_3.json: junctions[1].connections[0].track: a name or word is at most 100 bytes long, got 101"},
      {"a junction's name too long", [&longName](json& l) { l["junctions"][0]["name"] = longName; },
       "Level_3.json: junctions[0].name: a name or word is at most 100 bytes long, got 101"},
      // gates[r].<slot>...
      {"a moving gate sweeping off a narrow track", [](json& l) { l["tracks"][2]["width"] = 3; },
       "Level_3.json: gates[2].middle.moving: a moving gate sweeps out to 1.9 right of the centre line, off a track 3 "
       "wide"},
      {"a gate without width", [](json& l) { l["gates"][1]["middle"]["width"] = 0; },
       "Level_3.json: gates[1].middle.width: a gate is more than 0.1 units wide, got 0"},
      {"a gate without an operation", [](json& l) { l["gates"][2]["middle"].erase("op"); },
       "Level_3.json: gates[2].middle.op: missing: give the operation, one of add, substract, multiply, divide"},
      {"a row without gates", [](json& l) { l["gates"][1].erase("middle"); },
       "Level_3.json: gates[1]: a row needs a left, middle or right gate, got none"},
      // things on a track the swarm never rides
      {"a zone without its start", [](json& l) { l["analyzerZones"][0].erase("from"); },
       "Level_3.json: analyzerZones[0].from: missing: give the zone's start, a fraction of the track from 0 to 1"},
      {"a zone off the ride",
       [&withSpareTrack](json& l) {
         // The spare track has to be added first. Without it the zone would name an unknown track,
         // which is a different problem with a different message.
         withSpareTrack(l);
         l["analyzerZones"][0]["track"] = "spare";
       },
       "Level_3.json: analyzerZones[0].track: the zone stands on track \"spare\", which the swarm never rides from "
       "the start track"},
      {"an enemy off the ride",
       [&withSpareTrack](json& l) {
         // The enemy keeps its place at 0.3, which is valid on any track, so what is left to
         // refuse is the track itself.
         withSpareTrack(l);
         l["enemies"][0]["track"] = "spare";
       },
       "Level_3.json: enemies[0].track: the enemy stands on track \"spare\", which the swarm never rides from the "
       "start track"},
      {"a walker off the ride",
       [&withSpareTrack](json& l) {
         // Adds the track before the walker that names it, for the same reason as with the zone.
         withSpareTrack(l);
         l["walkers"] = {Walker({{"track", "spare"}})};
       },
       "Level_3.json: walkers[0].track: the walker stands on track \"spare\", which the swarm never rides from the "
       "start track"},
      {"a row off the ride",
       [&withSpareTrack](json& l) {
         // This takes the row off the left branch and leaves that branch without gates, which is
         // allowed.
         withSpareTrack(l);
         l["gates"][1]["track"] = "spare";
       },
       "Level_3.json: gates[1].track: the row stands on track \"spare\", which the swarm never rides from the start "
       "track"},
      {"an enemy without a place along the track", [](json& l) { l["enemies"][0].erase("at"); },
       "Level_3.json: enemies[0].at: missing: give an enemy, a fraction of the track from 0.01 to 1"},
      {"a rider without a place along the track",
       [](json& l) {
         // A valid rider comes first so that the faulty one has index 1 in the reported path.
         l["riders"] = {Rider({}), Rider({{"at", nullptr}})};
       },
       "Level_3.json: riders[1].at: missing: give a rider, a fraction of the track from 0.01 to 1"},
      {"a walker's target without a place along the track",
       [](json& l) {
         // The new target replaces the old one entirely, so its "at" is gone while the walker's
         // own "at" remains.
         l["walkers"] = {Walker({{"target", {{"x", 0}}}})};
       },
       "Level_3.json: walkers[0].target.at: missing: give the walker's target, a fraction of the track from 0.01 to "
       "1"},
      // the swarm, steering and camera
      {"a damping below zero",
       [](json& l) {
         // Zero is allowed, as the third entry shows; only the negative second entry is named.
         l["camera"] = {{"damping", {0.2, -1, 0}}};
       },
       "Level_3.json: camera.damping[1]: damping is 0 or more seconds, got -1"},
      {"a damping of two numbers",
       [](json& l) {
         // Here the length of the list is wrong, so the path ends at the list itself and carries
         // no index.
         l["camera"] = {{"damping", {0.2, 0.3}}};
       },
       "Level_3.json: camera.damping: expected three numbers [x, y, z], got 2"},
      {"a spacing too wide",
       [](json& l) {
         // Only the first of the two spacings is above the limit of 1; 0.5 is accepted.
         l["arrows"] = {{"spacing", {2, 0.5}}};
       },
       "Level_3.json: arrows.spacing[0]: the spacing is more than 0 and at most 1, got 2"},
      {"a steering key out of order",
       [](json& l) {
         // Keys must rise strictly: a second key at the same t as the one before it is refused
         // too.
         l["steering"] = {{"curve", {{0.5, 2}, {0.5, 1}}}};
       },
       "Level_3.json: steering.curve[1][0]: keys go in rising t, after 0.5, got 0.5"},
      {"a steering key of three numbers",
       [](json& l) {
         // The first two keys are well formed, so the report must point at index 2.
         l["steering"] = {{"curve", {{0, 2}, {0.5, 1}, {1, 1, 1}}}};
       },
       "Level_3.json: steering.curve[2]: a key is two numbers [t, spread], got 3"},
      // the bonus end's section
      {"a bonus control point on the one before it",
       [](json& l) {
         // The third point repeats the second. The rule is the one for ordinary tracks, but the
         // path has to begin with bonusEnd.
         l["bonusEnd"] = {{"points", {{0, 0, 100}, {0, 0, 120}, {0, 0, 120}}}};
       },
       "Level_3.json: bonusEnd.points[2]: stands on the control point before it; control points must be apart"},
      {"a bonus coordinate out of the world",
       [](json& l) {
         // The last index in the path is the coordinate: 0 stands for x, the only one of the three
         // out of range.
         l["bonusEnd"] = {{"points", {{0, 0, 100}, {0, 0, 120}, {20000, 0, 140}}}};
       },
       "Level_3.json: bonusEnd.points[2][0]: a coordinate lies within 10000 of 0, got 20000"},
      {"bonus platforms out of order",
       [](json& l) {
         // Each platform is compared with the one before it: 0.5 after 0.2 is fine, 0.4 after 0.5
         // is not.
         l["bonusEnd"] = {{"platforms", {{{"at", 0.2}}, {{"at", 0.5}}, {{"at", 0.4}}}}};
       },
       "Level_3.json: bonusEnd.platforms[2].at: platforms go in rising order along the track, after 0.5, got 0.4"},
      {"a bonus platform of no length",
       [](json& l) {
         // The first platform leaves its length out and is accepted, so a missing length is fine
         // while a length of 0 is not.
         l["bonusEnd"] = {{"platforms", {{{"at", 0.2}}, {{"at", 0.5}, {"length", 0}}}}};
       },
       "Level_3.json: bonusEnd.platforms[1].length: a platform is more than 0.2 and at most 30 long, got 0"},
      {"a bonus platform's label too long",
       [&longName](json& l) {
         // The length limit on names covers free text such as labels as well as names that refer
         // to something.
         l["bonusEnd"] = {{"platforms", {{{"at", 0.2}, {"label", longName}}}}};
       },
       "Level_3.json: bonusEnd.platforms[0].label: a name or word is at most 100 bytes long, got 101"},
      {"a bonus enemy off the road",
       [](json& l) {
         // The first enemy gives no x and is accepted; the second, at 5, stands outside the 3
         // units allowed on either side.
         l["bonusEnd"] = {
             {"enemies", {{{"kind", "minion"}, {"at", 0.3}}, {{"kind", "minion"}, {"at", 0.4}, {"x", 5}}}}};
       },
       "Level_3.json: bonusEnd.enemies[1].x: the enemy must stand on the track, within 3 of its centre line, got 5"},
      {"a bonus enemy past the bonus finish line",
       [](json& l) {
         // The bonus road has a finish line of its own, separate from the level's at 0.9. The file
         // does not set it, so the 0.95 in the message is the default.
         l["bonusEnd"] = {{"enemies", {{{"kind", "minion"}, {"at", 0.96}}}}};
       },
       "Level_3.json: bonusEnd.enemies[0].at: the enemy stands at or past the bonus finish line (0.95), got 0.96"},
      {"a bonus enemy of no kind",
       [](json& l) {
         // Only the place is given; the kind has no default and must be reported as missing.
         l["bonusEnd"] = {{"enemies", {{{"at", 0.3}}}}};
       },
       "Level_3.json: bonusEnd.enemies[0].kind: missing: give the kind, one of giant, regular, minion, horde, shield"},
      {"a ladder going down",
       [](json& l) {
         // The half-widths must grow from step to step: 0.7 after 0.3 is fine, 0.5 after 0.7 is
         // not.
         l["bonusEnd"] = {{"ladder", {0.3, 0.7, 0.5}}};
       },
       "Level_3.json: bonusEnd.ladder[2]: half-widths are above 0 and ascend, got 0.5"},
      {"a bonus camera seeing all round",
       [](json& l) {
         // One degree over the upper limit of 179; a later case tries a value below the lower
         // limit.
         l["bonusEnd"] = {{"camera", {{"fieldOfView", 180}}}};
       },
       "Level_3.json: bonusEnd.camera.fieldOfView: the field of view lies between 1 and 179 degrees, got 180"},
      {"a bonus camera's offset out of the world",
       [](json& l) {
         // An offset is held to the same limit of 10000 as a point in the world.
         l["bonusEnd"] = {{"camera", {{"trackedOffset", {0, 1, 30000}}}}};
       },
       "Level_3.json: bonusEnd.camera.trackedOffset[2]: a coordinate lies within 10000 of 0, got 30000"},
      // the standard end's section
      {"an end enemy off the platform",
       [&endEnemies](json& l) {
         // Depth 20 is on the platform, but 7 is more than 6 to the side. The message quotes the
         // whole place because the rule covers both numbers together.
         endEnemies(l, {{"kind", "regular"}, {"place", {7, 20}}});
       },
       "Level_3.json: standardEnd.enemies[1].place: the enemy must stand on the platform (x within 6, z from 4 to 44), "
       "got [7, 20]"},
      {"an end enemy of an unknown kind",
       [&endEnemies](json& l) {
         endEnemies(l, {{"kind", "dragon"}, {"place", {0, 20}}});
       },
       "Level_3.json: standardEnd.enemies[1].kind: the kind is one of giant, regular, minion, horde, shield, got "
       "\"dragon\""},
      {"an end enemy's kind too long",
       [&endEnemies, &longName](json& l) {
         // An overlong kind is reported for its length, with a different message from the one for
         // a short word that is not a kind.
         endEnemies(l, {{"kind", longName}, {"place", {0, 20}}});
       },
       "Level_3.json: standardEnd.enemies[1].kind: a name or word is at most 100 bytes long, got 101"},
      {"a close-up camera looking at itself",
       [](json& l) {
         // With both points equal there is no direction for the camera to look in.
         l["standardEnd"] = {{"closeUpCamera", {{"position", {0, 3, 4}}, {"lookAt", {0, 3, 4}}}}};
       },
       "Level_3.json: standardEnd.closeUpCamera.lookAt: the camera looks at its own place; give a point away from it"},
      {"a wide camera seeing nothing",
       [](json& l) {
         // Falls below the lower limit of 1 degree although it is more than 0.
         l["standardEnd"] = {{"wideCamera", {{"fieldOfView", 0.5}}}};
       },
       "Level_3.json: standardEnd.wideCamera.fieldOfView: the field of view lies between 1 and 179 degrees, got 0.5"},
      {"a close-up camera out of the world",
       [](json& l) {
         // The limit counts distance from 0, so a large negative coordinate is refused like a
         // large positive one.
         l["standardEnd"] = {{"closeUpCamera", {{"position", {0, 3, -20000}}}}};
       },
       "Level_3.json: standardEnd.closeUpCamera.position[2]: a coordinate lies within 10000 of 0, got -20000"},
  };
  ExpectEachReported(cases);
}

TEST(LevelFiles, EveryProblemOfAFileIsReportedAtOnce) {
  json level = ForkLevel();
  // The three faults lie in different sections, so reading on after the first one is needed to
  // find the others.
  level["gates"][0]["right"]["amount"] = 0;
  level["enemies"][0]["kind"] = "dragon";
  level["camera"] = {{"fieldOfView", 0}};
  const LevelLoadResult result = Load(level);
  // An exact count: it also fails if one of the faults sets off a second report.
  EXPECT_EQ(result.Problems.size(), 3u) << Joined(result.Problems);
}

TEST(LevelFiles, RowsOnSiblingBranchesMayShareATrackPosition) {
  // The swarm rides one branch or the other, never both, so rows at 0.5 on each do not clash;
  // a row on the trunk at that position would.
  json level = ForkLevel();
  EXPECT_TRUE(Load(level).Ok());
  // The swarm rides the trunk before either branch, so this row shares a ride with the row at 0.5
  // on the left and with the one at 0.5 on the right. That makes two problems, one for each clash.
  level["gates"].push_back({{"track", "trunk"}, {"at", 0.5}, {"middle", {{"op", "add"}, {"amount", 1}}}});
  const LevelLoadResult result = Load(level);
  EXPECT_EQ(result.Problems.size(), 2u) << Joined(result.Problems);
}

TEST(LevelFiles, TextThatIsNotJsonIsOneProblemNamingTheFile) {
  // The text breaks off inside the list, so nothing can be checked beyond the syntax and there is
  // exactly one problem.
  const LevelLoadResult result = ParseLevelText("Level_9.json", "{ \"tracks\": [ ");
  ASSERT_EQ(result.Problems.size(), 1u);
  // Searching backwards from position 0 finds the text only at the very start, so this is a prefix
  // check. The parser's own details after it are left open.
  EXPECT_EQ(result.Problems[0].rfind("Level_9.json: invalid JSON", 0), 0u) << result.Problems[0];
}

TEST(LevelFiles, AMissingFileIsAProblemNamingTheFile) {
  const LevelLoadResult result = LoadLevelFile("/nonexistent/Level_42.json");
  ASSERT_EQ(result.Problems.size(), 1u);
  // The problem names the file without its folder, though a full path was passed in. What follows
  // the prefix is not compared.
  EXPECT_EQ(result.Problems[0].rfind("Level_42.json: cannot be opened", 0), 0u) << result.Problems[0];
}

}  // namespace
}  // namespace quiver
