// A level file at every limit at once (LevelLayout.h): 64 tracks of 256 control points, each close
// to the longest track allowed, out to the furthest coordinate (one helix around the world, radius
// 10,000, climbing from y = -9,000 to 9,000), 64 junctions, one of 8 connections, 64 zones, 1,000
// enemies, 256 riders, 256 walkers, 256 enemies on a platform of the largest size, a bonus track of
// 256 points with 64 platforms and 256 enemies, 64 steering keys, 64 rungs, names of the longest
// length, and the whole text padded to the largest file.
//
// Judged: the file with 1,000 rows of gates, read and judged (one ride cannot hold 1,000 rows 0.01
// apart, so it is refused for their clashes after every rule has run). Built: the same file with the
// 97 rows one ride holds, which passes, read, judged and built with one frame run. Each prints its
// time and its peak heap (the most bytes held at once while it ran); nothing asserts either.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/HeapMeter.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "game/content/level/LevelBuilder.h"
#include "game/content/level/LevelLayout.h"
#include "game/content/level/LevelLoading.h"

namespace {

using namespace quiver;
using nlohmann::json;
namespace L = LevelLayout;

constexpr int TRACKS = static_cast<int>(L::MAX_TRACKS);
constexpr int POINTS = static_cast<int>(L::MAX_TRACK_POINTS);
// Rounded coordinates keep the text short; the margin keeps their rounding under the length limit.
constexpr double TRACK_LENGTH = L::MAX_TRACK_LENGTH - 5.0;

double Rounded(double v) { return std::round(v * 100.0) / 100.0; }

std::string Named(const std::string& stem, size_t length) {
  std::string name = stem;
  name.resize(length, '_');
  return name;
}

std::string TrackName(int t) {
  // The first track's name is of the longest length; the others are short, to leave room in the file.
  return t == 0 ? Named("helix", L::MAX_TEXT_LENGTH) : "t" + std::to_string(t);
}

json Helix() {
  const int segments = TRACKS * (POINTS - 1);
  const double chord = TRACK_LENGTH / (POINTS - 1);
  const double rise = 18000.0 / segments;
  const double radius = L::MAX_COORDINATE;
  const double turn = 2.0 * std::asin(std::sqrt(chord * chord - rise * rise) / (2.0 * radius));
  json tracks = json::array();
  for (int t = 0; t < TRACKS; ++t) {
    json points = json::array();
    for (int k = 0; k < POINTS; ++k) {
      const int g = t * (POINTS - 1) + k;  // a track's last point is the next one's first
      const double angle = turn * g;
      points.push_back(
          {Rounded(radius * std::cos(angle)), Rounded(-9000.0 + rise * g), Rounded(radius * std::sin(angle))});
    }
    tracks.push_back({{"name", TrackName(t)}, {"width", 40}, {"points", points}});
  }
  return tracks;
}

json Junctions() {
  json junctions = json::array();
  for (int t = 0; t + 1 < TRACKS; ++t) {
    json connections = {{{"track", TrackName(t)}, {"point", POINTS - 1}}};
    const size_t onward = t == 0 ? L::MAX_CONNECTIONS - 1 : 2;
    for (size_t c = 0; c < onward; ++c) connections.push_back({{"track", TrackName(t + 1)}, {"point", 0}});
    junctions.push_back({{"name", "J" + std::to_string(t)}, {"connections", connections}});
  }
  // The last one joins the finish track's end to itself, past the finish line: never ridden through.
  junctions.push_back({{"name", Named("end", L::MAX_TEXT_LENGTH)},
                       {"connections",
                        {{{"track", TrackName(TRACKS - 1)}, {"point", POINTS - 1}},
                         {{"track", TrackName(TRACKS - 1)}, {"point", POINTS - 1}}}}});
  return junctions;
}

// Rows of three gates on the tracks before the finish track, a little more than 0.01 apart along the
// ride: one ride holds 97 of them.
constexpr int ROWS_PER_RIDE = 97;
json Rows(int count) {
  const char* ops[] = {"add", "substract", "multiply", "divide"};
  json rows = json::array();
  for (int r = 0; r < count; ++r) {
    json row = {{"track", TrackName(r % (TRACKS - 1))}, {"at", 0.01 + 0.0101 * (r % ROWS_PER_RIDE)}};
    int g = 0;
    for (const char* slot : {"left", "middle", "right"})
      row[slot] = {{"op", ops[(r + g++) % 4]}, {"amount", 1 + r % 7}};
    rows.push_back(row);
  }
  return rows;
}

json LimitsLevel(int rows) {
  const char* kinds[] = {"giant", "regular", "minion", "horde", "shield"};
  const int ridden = TRACKS - 1;  // tracks before the finish track
  json level = {{"format", 1}, {"name", Named("every limit at once", L::MAX_TEXT_LENGTH)}};
  level["tracks"] = Helix();
  level["junctions"] = Junctions();
  json zones = json::array();
  for (size_t z = 0; z < L::MAX_ZONES; ++z) {
    const double from = z < static_cast<size_t>(ridden) ? 0.1 : 0.6;
    zones.push_back({{"track", TrackName(static_cast<int>(z) % ridden)}, {"from", from}, {"to", from + 0.2}});
  }
  level["analyzerZones"] = zones;
  level["gates"] = Rows(rows);
  json enemies = json::array();
  for (size_t e = 0; e < L::MAX_ENEMIES; ++e) {
    enemies.push_back({{"kind", kinds[e % 5]},
                       {"track", TrackName(static_cast<int>(e) % ridden)},
                       {"at", Rounded(0.01 + 0.97 * static_cast<double>(e) / L::MAX_ENEMIES)},
                       {"x", static_cast<double>(e % 37) - 18.0},
                       {"paysCoins", e % 2 == 0}});
  }
  level["enemies"] = enemies;
  json riders = json::array();
  for (size_t r = 0; r < L::MAX_RIDERS; ++r) {
    riders.push_back({{"kind", kinds[r % 5]},
                      {"track", TrackName(static_cast<int>(r) % ridden)},
                      {"at", 0.05 + 0.9 * static_cast<double>(r) / L::MAX_RIDERS},
                      {"x", static_cast<double>(r % 9) - 4.0},
                      {"speed", 1 + r % 8},
                      {"direction", r % 2 == 0 ? "forward" : "backward"}});
  }
  level["riders"] = riders;
  json walkers = json::array();
  for (size_t w = 0; w < L::MAX_WALKERS; ++w) {
    const double at = Rounded(0.05 + 0.9 * static_cast<double>(w) / L::MAX_WALKERS);
    walkers.push_back({{"kind", kinds[w % 5]},
                       {"track", TrackName(static_cast<int>(w) % ridden)},
                       {"at", at},
                       {"x", w % 2 == 0 ? -20 : 20},
                       {"target", {{"at", at + 0.01}, {"x", 0}}},
                       {"speed", 0.5 + w % 8}});
  }
  level["walkers"] = walkers;
  level["finishLine"] = {{"track", TrackName(TRACKS - 1)}, {"at", 0.99}};
  level["arrows"] = {{"pool", 300}, {"active", 300}};
  json curve = json::array();
  for (size_t k = 0; k < L::MAX_CURVE_KEYS; ++k) {
    const double t = static_cast<double>(k) / (L::MAX_CURVE_KEYS - 1);
    curve.push_back({Rounded(t), Rounded(2.5 + 3.5 * std::sin(3.14159 * t))});
  }
  level["steering"] = {{"curve", curve}};
  const double side = L::MAX_END_SIZE;
  json platformEnemies = json::array();
  for (size_t e = 0; e < L::MAX_END_ENEMIES; ++e) {
    const double x = -0.45 * side + 0.9 * side * static_cast<double>(e % 16) / 15.0;
    const double z = 130.0 + 0.85 * side * static_cast<double>(e / 16) / 15.0;
    platformEnemies.push_back({{"kind", kinds[e % 5]}, {"boss", e % 16 == 0}, {"place", {Rounded(x), Rounded(z)}}});
  }
  level["standardEnd"] = {{"gap", 100}, {"size", {side, side}}, {"enemies", platformEnemies}};
  json bonusPoints = json::array();
  for (int k = 0; k < POINTS; ++k) bonusPoints.push_back({0, 9500, Rounded(-2500.0 + TRACK_LENGTH * k / (POINTS - 1))});
  json platforms = json::array();
  for (size_t k = 0; k < L::MAX_PLATFORMS; ++k) {
    platforms.push_back({{"at", Rounded(0.01 + 0.014 * static_cast<double>(k))},
                         {"label", Named("x" + std::to_string(k), L::MAX_TEXT_LENGTH)}});
  }
  json bonusEnemies = json::array();
  for (size_t e = 0; e < L::MAX_BONUS_ENEMIES; ++e) {
    bonusEnemies.push_back({{"kind", kinds[e % 5]},
                            {"at", Rounded(0.01 + 0.0035 * static_cast<double>(e))},
                            {"x", static_cast<double>(e % 5) - 2.0}});
  }
  json ladder = json::array();
  for (size_t k = 0; k < L::MAX_LADDER; ++k) ladder.push_back(Rounded(0.3 + 0.05 * static_cast<double>(k)));
  level["bonusEnd"] = {
      {"points", bonusPoints}, {"platforms", platforms}, {"enemies", bonusEnemies}, {"ladder", ladder}};
  return level;
}

// The level's text, padded with spaces to the largest file; "" when it does not fit.
std::string LimitsText(int rows) {
  std::string text = LimitsLevel(rows).dump();
  if (text.size() > L::MAX_FILE_BYTES) return {};
  text.resize(L::MAX_FILE_BYTES, ' ');
  return text;
}

double Megabytes(int64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

double ProcessPeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_LevelAtEveryLimitJudged(benchmark::State& state) {
  const std::string text = LimitsText(static_cast<int>(L::MAX_ROWS));
  if (text.empty()) {
    state.SkipWithError("the level at every limit does not fit the largest file");
    return;
  }
  bench::ResetHeapPeak();
  const int64_t before = bench::HeapBytesLive();
  size_t problems = 0;
  for (auto _ : state) {
    const LevelLoadResult result = ParseLevelText("limits.json", text);
    problems = result.Problems.size();
    benchmark::DoNotOptimize(result);
  }
  state.counters["bytes"] = static_cast<double>(text.size());
  state.counters["problems"] = static_cast<double>(problems);
  state.counters["peak_heap_MB"] = Megabytes(bench::HeapBytesPeak() - before);
  state.counters["process_peak_MB"] = ProcessPeakMegabytes();
}
BENCHMARK(BM_LevelAtEveryLimitJudged)->Unit(benchmark::kMillisecond);

void BM_LevelAtEveryLimitBuilt(benchmark::State& state) {
  LogCapture quiet;
  quiet.SetQuiet(true);
  const std::string text = LimitsText(ROWS_PER_RIDE);
  if (text.empty()) {
    state.SkipWithError("the level at every limit does not fit the largest file");
    return;
  }
  bench::ResetHeapPeak();
  const int64_t before = bench::HeapBytesLive();
  for (auto _ : state) {
    LevelLoadResult result = ParseLevelText("limits.json", text);
    if (!result.Ok()) {
      state.SkipWithError(("the level at every limit is refused: " + result.Problems.front()).c_str());
      return;
    }
    World world;
    const LevelFile& level = *result.Level;
    bool built = false;
    world.Scenes().SetBuildList(
        {{"Level_1", [&](Scene& scene) { built = BuildLevelFromFile(scene, level, "limits.json"); }}});
    world.Scenes().LoadSceneAsync("Level_1");
    world.GetSystem<Input>().SetScreenSize({1080.0f, 1920.0f});
    world.Frame(1.0f / 60.0f);
    if (!built) {
      state.SkipWithError("the level at every limit did not build");
      return;
    }
    world.GetSystem<Input>().QueueEvent({PointerEvent::Kind::Down, 0, {540.0f, 600.0f}});
    world.Frame(1.0f / 60.0f);
  }
  state.counters["bytes"] = static_cast<double>(text.size());
  state.counters["peak_heap_MB"] = Megabytes(bench::HeapBytesPeak() - before);
  state.counters["process_peak_MB"] = ProcessPeakMegabytes();
}
BENCHMARK(BM_LevelAtEveryLimitBuilt)->Unit(benchmark::kMillisecond);

}  // namespace
