// How much a level file may hold: each count, coordinate, length and size beyond its limit is one
// problem naming the file, the field and the value, and is judged no further; a file at the limits
// themselves passes.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/content/level/LevelLayout.h"
#include "game/content/level/LevelLoading.h"

namespace quiver {
namespace {

using nlohmann::json;

// One straight track of 100 units, the finish line near its end; both ends take their defaults.
json StraightLevel() {
  // Valid as it stands, so a problem reported after one change comes from that change.
  return json::parse(R"({
    "tracks": [{"name": "main", "points": [[0,0,0],[0,0,100]]}],
    "finishLine": {"track": "main", "at": 0.9}
  })");
}

// The vector's round brackets matter: they mean count copies of element, while braces would make a
// list of two values, the count and the element.
json Copies(const json& element, size_t count) { return json(std::vector<json>(count, element)); }

// A straight track of `count` points spaced `step` apart along z.
json StraightPoints(size_t count, double step) {
  // The track's length is step times (count - 1): StraightPoints(3, 2600.0) puts points at z 0,
  // 2600 and 5200, a track of 5200 units.
  json points = json::array();
  for (size_t i = 0; i < count; ++i) points.push_back({0, 0, step * static_cast<double>(i)});
  return points;
}

// Ends each line with a newline, so one comparison checks the number of problems, their order and
// their wording. No problems give an empty string.
std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

// Goes through text, so the parser is tested along with the limits. The name given here is the
// prefix of each expected problem.
LevelLoadResult Load(const json& level) { return ParseLevelText("Level_7.json", level.dump()); }

struct LimitCase {
  const char* what;
  // Changes a fresh StraightLevel in place; it should break one limit and nothing else.
  std::function<void(json&)> spoil;
  const char* expected;  // the only problem, exactly
};

TEST(LevelLimits, EachLimitPassedIsOneProblemWithFileFieldAndValue) {
  const json enemy = {{"kind", "minion"}, {"at", 0.5}};
  // The copies all stand at 0.5. Rows that close would clash with one another, yet 1001 of them
  // must give only the count problem: a list that is too long is not looked into.
  const json row = {{"at", 0.5}, {"middle", {{"op", "add"}, {"amount", 1}}}};
  const LimitCase cases[] = {
      {"a control point two billion units out",
       [](json& l) {
         // The message prints six significant digits, so 2147483648 appears as 2.14748e+09.
         l["tracks"][0]["points"][1] = {0, 0, 2147483648.0};
       },
       "Level_7.json: tracks[0].points[1][2]: a coordinate lies within 10000 of 0, got 2.14748e+09"},
      {"a control point far below",
       [](json& l) {
         // Half a unit past the limit on the negative side: the distance from 0 is judged, not the
         // signed value.
         l["tracks"][0]["points"][0] = {0, -10000.5, 0};
       },
       "Level_7.json: tracks[0].points[0][1]: a coordinate lies within 10000 of 0, got -10000.5"},
      {"a track longer than the limit", [](json& l) { l["tracks"][0]["points"] = StraightPoints(3, 2600.0); },
       "Level_7.json: tracks[0].points: a track is at most 5000 units long from point to point, got 5200"},
      {"too many control points", [](json& l) { l["tracks"][0]["points"] = StraightPoints(257, 0.5); },
       "Level_7.json: tracks[0].points: at most 256 control points in a track, got 257"},
      {"too many tracks", [](json& l) { l["tracks"] = Copies(l["tracks"][0], 65); },
       "Level_7.json: tracks: at most 64 tracks in a level, got 65"},
      {"too many junctions", [](json& l) { l["junctions"] = Copies(json::object(), 65); },
       "Level_7.json: junctions: at most 64 junctions in a level, got 65"},
      {"too many connections at a junction",
       [](json& l) {
         l["junctions"] = {{{"connections", Copies({{"track", "main"}, {"point", 0}}, 9)}}};
       },
       "Level_7.json: junctions[0].connections: at most 8 connections in a junction, got 9"},
      {"too many analyzer zones",
       [](json& l) {
         l["analyzerZones"] = Copies({{"from", 0.1}, {"to", 0.2}}, 65);
       },
       "Level_7.json: analyzerZones: at most 64 analyzer zones in a level, got 65"},
      {"too many rows of gates", [&](json& l) { l["gates"] = Copies(row, 1001); },
       "Level_7.json: gates: at most 1000 rows of gates in a level, got 1001"},
      {"too many enemies", [&](json& l) { l["enemies"] = Copies(enemy, 1001); },
       "Level_7.json: enemies: at most 1000 enemies on the tracks, got 1001"},
      {"too many riders", [&](json& l) { l["riders"] = Copies(enemy, 257); },
       "Level_7.json: riders: at most 256 riders in a level, got 257"},
      {"too many walkers", [&](json& l) { l["walkers"] = Copies(enemy, 257); },
       "Level_7.json: walkers: at most 256 walkers in a level, got 257"},
      {"too many steering keys",
       [](json& l) {
         // All 65 keys share the position 0.5, and still only their number is reported.
         l["steering"] = {{"curve", Copies({0.5, 2}, 65)}};
       },
       "Level_7.json: steering.curve: at most 64 keys in the steering curve, got 65"},
      {"too many enemies on the platform",
       [](json& l) {
         l["standardEnd"] = {{"enemies", Copies({{"kind", "giant"}, {"boss", true}, {"place", {0, 30}}}, 257)}};
       },
       "Level_7.json: standardEnd.enemies: at most 256 enemies on the platform, got 257"},
      {"too many multiplier platforms",
       [](json& l) {
         l["bonusEnd"] = {{"platforms", Copies({{"at", 0.5}}, 65)}};
       },
       "Level_7.json: bonusEnd.platforms: at most 64 multiplier platforms, got 65"},
      {"too many enemies on the bonus track",
       [&](json& l) {
         l["bonusEnd"] = {{"enemies", Copies(enemy, 257)}};
       },
       "Level_7.json: bonusEnd.enemies: at most 256 enemies on the bonus track, got 257"},
      {"too many rungs in the ladder",
       [](json& l) {
         l["bonusEnd"] = {{"ladder", Copies(1.0, 65)}};
       },
       "Level_7.json: bonusEnd.ladder: at most 64 rungs in the ladder, got 65"},
      {"a bonus track of too many points",
       [](json& l) {
         // 256 steps of 0.5 make a track of 128 units, far below the length limit, so only the
         // number of points is wrong.
         l["bonusEnd"] = {{"points", StraightPoints(257, 0.5)}};
       },
       "Level_7.json: bonusEnd.points: at most 256 control points in a track, got 257"},
      {"a bonus track too long",
       [](json& l) {
         // Both points lie within the coordinate limit of 10000; only the distance between them,
         // 5000.5, is too much.
         l["bonusEnd"] = {{"points", StraightPoints(2, 5000.5)}};
       },
       "Level_7.json: bonusEnd.points: a track is at most 5000 units long from point to point, got 5000.5"},
      {"a track name far too long", [](json& l) { l["tracks"][0]["name"] = std::string(101, 'm'); },
       "Level_7.json: tracks[0].name: a name or word is at most 100 bytes long, got 101"},
      {"a camera far away",
       [](json& l) {
         l["camera"] = {{"shoulderOffset", {0, 20000, 0}}};
       },
       "Level_7.json: camera.shoulderOffset[1]: a coordinate lies within 10000 of 0, got 20000"},
      {"a camera distance out of the world",
       [](json& l) {
         l["camera"] = {{"distance", 1e30}};
       },
       "Level_7.json: camera.distance: the distance is at most 10000, got 1e+30"},
      {"an end camera out of the world",
       [](json& l) {
         l["standardEnd"] = {{"wideCamera", {{"lookAt", {3e38, 0, 22}}}}};
       },
       "Level_7.json: standardEnd.wideCamera.lookAt[0]: a coordinate lies within 10000 of 0, got 3e+38"},
      {"a spread divisor that throws the fan to infinity",
       [](json& l) {
         // The message shows 1.4013e-45, the smallest positive float, because 1e-45 is rounded to
         // it when the divisor becomes a float. The second divisor, 3e38, draws no problem.
         l["steering"] = {{"curve", {{0, 1e-45}, {1, 3e38}}}};
       },
       "Level_7.json: steering.curve[0][1]: the spread divisor is at least 0.01 (a smaller one throws the fan out of "
       "the "
       "world), got 1.4013e-45"},
      {"a platform of a million units",
       [](json& l) {
         // The width of 12 passes, so the problem names index 1, the length, alone.
         l["standardEnd"] = {{"size", {12, 1e6}}};
       },
       "Level_7.json: standardEnd.size[1]: the platform is at most 1000 wide and long, got 1e+06"},
  };
  for (const LimitCase& c : cases) {
    // Built anew for each case, so no change carries over into the next.
    json level = StraightLevel();
    c.spoil(level);
    const LevelLoadResult result = Load(level);
    // The whole text is compared: a second problem, or a knock-on one from the same change, fails
    // the case as surely as a missing one.
    EXPECT_EQ(Joined(result.Problems), std::string(c.expected) + "\n") << c.what;
  }
}

TEST(LevelLimits, AFileAtTheLimitsThemselvesPasses) {
  json level = StraightLevel();
  // 256 points spanning exactly 5000 units (254 steps of 19.5, then 47), out to the furthest coordinate.
  json points = StraightPoints(255, 19.5);
  // The 255 points ran from z 0 to 4953 and now run from 5000 to 9953. The point added next, at
  // 10000, is 47 further, so the count, the length and the coordinate limits are all met at once.
  for (json& point : points) point[2] = point[2].get<double>() + 5000.0;
  points.push_back({0, 0, 10000});
  level["tracks"][0]["points"] = points;
  level["tracks"][0]["name"] = std::string(100, 'm');
  // The finish line refers to its track by name, so it has to follow the renaming above.
  level["finishLine"]["track"] = std::string(100, 'm');
  json enemies = json::array();
  // Places run from 0.01 to 0.01 + 0.0008 * 999 = 0.8092, each enemy on its own spot and all of
  // them before the finish line at 0.9.
  for (int e = 0; e < 1000; ++e) enemies.push_back({{"kind", "minion"}, {"at", 0.01 + 0.0008 * e}});
  level["enemies"] = enemies;
  // Unlike rows of gates, riders may share one place: all 256 stand at 0.3 and the level must
  // still pass.
  level["riders"] = Copies({{"kind", "regular"}, {"at", 0.3}}, 256);
  level["walkers"] = Copies({{"kind", "regular"}, {"at", 0.3}, {"target", {{"at", 0.4}}}}, 256);
  json curve = json::array();
  // Dividing by 63, not 64, spreads the 64 keys from exactly 0 to exactly 1 in rising order.
  for (int k = 0; k < 64; ++k) curve.push_back({k / 63.0, 3});
  level["steering"] = {{"curve", curve}};
  level["camera"] = {{"distance", 10000}};
  const LevelLoadResult result = Load(level);
  EXPECT_TRUE(result.Ok()) << Joined(result.Problems);
}

TEST(LevelLimits, TextBeyondTheFileSizeIsRefusedUnread) {
  // Valid JSON: a level padded with spaces to one byte past the limit.
  std::string text = StraightLevel().dump();
  // Shows that the level is good before padding, so the refusal below can only come from the size.
  EXPECT_TRUE(ParseLevelText("Level_7.json", text).Ok());
  // Spaces after the closing brace are still valid JSON. The level is far shorter than the limit,
  // so resize pads it and cuts nothing off.
  text.resize(LevelLayout::MAX_FILE_BYTES, ' ');
  EXPECT_TRUE(ParseLevelText("Level_7.json", text).Ok()) << "the limit itself is allowed";
  text.push_back(' ');
  const LevelLoadResult result = ParseLevelText("Level_7.json", text);
  // 1048576 + 1 bytes. The size is the only problem listed, though the same level passed one byte
  // earlier.
  EXPECT_EQ(Joined(result.Problems),
            "Level_7.json: the file holds 1048577 bytes; a level file holds at most 1048576\n");
}

TEST(LevelLimits, ManyProblemsAreListedUpToTwoHundredAndCountedBeyond) {
  // 300 rows at one place: each clashes with every row before it (44,850 clashes).
  json level = StraightLevel();
  // 300 rows stay below the limit of 1000, so they are judged one by one instead of being refused
  // as a list.
  level["gates"] = Copies({{"at", 0.5}, {"middle", {{"op", "add"}, {"amount", 1}}}}, 300);
  const LevelLoadResult result = Load(level);
  // 200 problems in full and one closing line that counts the rest.
  ASSERT_EQ(result.Problems.size(), 201u);
  // rfind with position 0 tests for a prefix. Row 0 has nothing before it to clash with, so the
  // first problem belongs to row 1.
  EXPECT_EQ(result.Problems[0].rfind("Level_7.json: gates[1].at: stands within 0.01 of gates[0]", 0), 0u)
      << result.Problems[0];
  // 300 * 299 / 2 = 44850 clashes, less the 200 listed, leaves 44650.
  EXPECT_EQ(result.Problems.back(), "Level_7.json: and 44650 more problems");
}

}  // namespace
}  // namespace quiver
