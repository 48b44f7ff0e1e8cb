#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplineJunction.h"

namespace {

using namespace quiver;

std::vector<Vec3> LongTrack() {
  std::vector<Vec3> points;
  for (int i = 0; i <= 40; ++i) points.push_back({4.0f * std::sin(0.4f * i), 0.0f, 10.0f * i});
  return points;
}

// One ride step of the arrow holder on a 400-unit track with three forks: travel, junction check,
// evaluation and placement.
void BM_FollowerStep(benchmark::State& state) {
  World world;
  Spline& track = world.CreateNode("Track").AddComponent<Spline>();
  track.SetPoints(LongTrack());
  for (int point : {10, 20, 30}) world.CreateNode("Fork").AddComponent<SplineJunction>().AddConnection(track, point);
  SplineFollower& follower = world.CreateNode("Holder").AddComponent<SplineFollower>();
  follower.SetSpline(&track, 0.0);
  for (auto _ : state) {
    follower.Move(8.5 / 60.0);
    if (follower.Percent() >= 1.0) follower.SetPercent(0.0);
  }
}
BENCHMARK(BM_FollowerStep);

// Building the distance table of a 40-point track (done once per track, or when a local track moves).
void BM_SplineBuild(benchmark::State& state) {
  const std::vector<Vec3> points = LongTrack();
  for (auto _ : state) {
    SplinePath path(points);
    benchmark::DoNotOptimize(path.Length());
  }
}
BENCHMARK(BM_SplineBuild);

// Projecting a point onto the track (level building places things this way).
void BM_SplineProject(benchmark::State& state) {
  const SplinePath path(LongTrack());
  float z = 0.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(path.Project({1.0f, 0.0f, z}));
    z = z > 400.0f ? 0.0f : z + 7.3f;
  }
}
BENCHMARK(BM_SplineProject);

}  // namespace
