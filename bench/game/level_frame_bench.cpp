// One full frame (input, physics triggers, updates, tasks, tweens, cameras) of a built level while
// the swarm rides with the whole pool shown (50, 100, 200 and 300 arrows: the cost should grow in a
// straight line), through 30 gates past 20 enemies, the player's finger held down so the steering
// runs every frame. Goal: under 35 us at 300 arrows, and no heap allocation in a ride frame
// (allocs_per_frame, counted by the bench's own operator new from the third lap on: the first two
// allocate a fixed number of times while the level settles, enemies fought and gates counted;
// later_frames says how many frames the figure covers).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/HeapMeter.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/spline/SplineFollower.h"
#include "game/content/level/LevelBuilder.h"
#include "game/content/level/LevelFile.h"
#include "game/content/level/LevelValidation.h"
#include "game/run/ArrowSpawner.h"

namespace {

using namespace quiver;

LevelFile BenchLevel(int32_t arrows) {
  LevelFile level;
  LevelTrack track;
  track.Name = "main";
  for (int i = 0; i <= 10; ++i) {
    track.Points.push_back({(i % 2 == 0) ? 0.0f : 2.0f, 0.0f, 40.0f * static_cast<float>(i)});
  }
  level.Tracks.push_back(track);
  // 15 rows of two gates: 30 gates that only add, so the pool stays full however long it rides.
  for (int r = 0; r < 15; ++r) {
    LevelGateRow row;
    row.At = 0.05 + 0.05 * r;
    row.HasAt = true;
    for (LevelGate* gate : {&row.Left, &row.Right}) {
      gate->Present = true;
      gate->Op = "add";
      gate->Amount = 20;
      gate->HasAmount = true;
    }
    level.Gates.push_back(row);
  }
  const char* kinds[] = {"giant", "regular", "minion", "horde", "shield"};
  for (int e = 0; e < 20; ++e) {
    LevelEnemy enemy;
    enemy.Kind = kinds[e % 5];
    enemy.At = 0.07 + 0.04 * e;
    enemy.HasAt = true;
    enemy.X = (e % 3 - 1) * 1.5f;
    level.Enemies.push_back(enemy);
  }
  level.FinishLine.At = 0.95;
  level.FinishLine.HasAt = true;
  level.HasFinishLine = true;
  level.Arrows.Pool = arrows;
  level.Arrows.Active = arrows;
  // The ends a file that leaves them out gets: a level needs a boss to be won.
  level.StandardEnd.Enemies = DefaultStandardEndEnemies();
  level.BonusEnd.Platforms = DefaultBonusPlatforms();
  return level;
}

void BM_LevelFrameFullSwarm(benchmark::State& state) {
  LogCapture quiet;
  quiet.SetQuiet(true);
  World world;
  const LevelFile level = BenchLevel(static_cast<int32_t>(state.range(0)));
  bool built = false;
  world.Scenes().SetBuildList({{"Level_1", [&](Scene& scene) { built = BuildLevelFromFile(scene, level, "bench"); }}});
  world.Scenes().LoadSceneAsync("Level_1");
  Input& input = world.GetSystem<Input>();
  input.SetScreenSize({1080.0f, 1920.0f});
  world.Frame(1.0f / 60.0f);
  if (!built) {
    // Name the first rule the level breaks, so a new rule of validation says what to mend here.
    const std::vector<LevelProblem> problems = ValidateLevel(level);
    const std::string why =
        problems.empty() ? std::string("no problem reported") : FormatProblem("bench", problems.front());
    state.SkipWithError(("the bench level did not build: " + why).c_str());
    return;
  }
  input.QueueEvent({PointerEvent::Kind::Down, 0, {540.0f, 600.0f}});
  world.Frame(1.0f / 60.0f);
  Node* holder = world.FindWithTag("ArrowHolder");
  SplineFollower& follower = *holder->GetComponent<SplineFollower>();
  int frame = 0;
  int64_t allocations = 0;
  int64_t laterFrames = 0;  // frames from the third lap on
  int laps = 0;
  for (auto _ : state) {
    const int64_t before = quiver::bench::HeapAllocationCount();
    // Sweep the finger left and right so the swarm keeps fanning out.
    const float x = 540.0f + 300.0f * static_cast<float>((frame++ / 30) % 2 == 0 ? 1 : -1);
    input.QueueEvent({PointerEvent::Kind::Move, 0, {x, 600.0f}});
    world.Frame(1.0f / 60.0f);
    if (laps >= 2) {
      allocations += quiver::bench::HeapAllocationCount() - before;
      ++laterFrames;
    }
    if (follower.Percent() > 0.9) {
      ++laps;
      // Back to the start before the finish line, so every measured frame is a ride frame.
      state.PauseTiming();
      follower.SetPercent(0.02);
      world.GetSystem<Physics>().ForgetMotion(*holder);
      state.ResumeTiming();
    }
  }
  ArrowSpawner* spawner = world.FindObjectOfType<ArrowSpawner>();
  state.counters["arrows"] = spawner ? static_cast<double>(spawner->CurrentArrowCount()) : 0.0;
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(laterFrames, 1));
  state.counters["later_frames"] = static_cast<double>(laterFrames);
}
BENCHMARK(BM_LevelFrameFullSwarm)->Arg(50)->Arg(100)->Arg(200)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
