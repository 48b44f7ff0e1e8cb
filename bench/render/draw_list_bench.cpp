// The cost of one frame's draw lists for the showcase: walking the scene, batching by mesh and
// material, sorting the glass. No GPU involved.

#include <benchmark/benchmark.h>

#include "app/showcase/ShowcaseScene.h"
#include "host/headless/HeadlessHost.h"
#include "render/DrawList.h"

namespace quiver {
namespace {

void BM_ShowcaseDrawList(benchmark::State& state) {
  World world;
  showcase::ShowcaseOptions options;
  options.ArrowCount = static_cast<int>(state.range(0));
  options.StuckArrowCount = static_cast<int>(state.range(0));
  options.Moving = false;
  showcase::BuildShowcase(world, world.CreateNode("Showcase"), options);
  HeadlessHost host(world);
  host.RunFrames(2);
  const CameraState camera = showcase::ShowcaseCamera::For(Vec3(0, 0, options.StartZ), 0.0f);
  DrawList list;
  for (auto _ : state) {
    BuildDrawList(world, camera, list);
    benchmark::DoNotOptimize(list.Opaque().data());
  }
  state.counters["instances"] = static_cast<double>(list.InstanceCount());
  state.counters["batches"] = static_cast<double>(list.Opaque().size() + list.Transparent().size());
}
BENCHMARK(BM_ShowcaseDrawList)->Arg(24)->Arg(300);

}  // namespace
}  // namespace quiver
