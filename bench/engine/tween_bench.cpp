// One tween step with 1,000 live tweens: the wiggle of a full arrow pool (local z ping-pong with
// out-quad), plus a share of getter / setter and world-position tweens like a busy reward screen.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace quiver {
namespace {

void BM_TweenStepWithThousandLiveTweens(benchmark::State& state) {
  World world;
  TweenSystem& tweens = world.GetSystem<TweenSystem>();
  Node& swarm = world.CreateNode("Swarm");
  std::vector<float> opacities(100, 0.0f);
  for (int i = 0; i < 1000; ++i) {
    Node& arrow = swarm.CreateChild("Arrow");
    const float duration = 1.0f + 0.0005f * static_cast<float>(i);
    if (i % 10 == 0) {
      float* opacity = &opacities[static_cast<size_t>(i / 10)];
      Tween::Fade(
          arrow, [opacity] { return *opacity; }, [opacity](float v) { *opacity = v; }, 1.0f, duration)
          .SetLoops(ENDLESS_LOOPS, LoopType::Yoyo);
    } else if (i % 10 == 1) {
      Tween::Move(arrow, Vec3(0.0f, 5.0f, 3.0f), duration).SetLoops(ENDLESS_LOOPS, LoopType::Restart);
    } else {
      Tween::MoveLocalZ(arrow, 0.3f, duration)
          .SetDelay(0.001f * static_cast<float>(i))
          .SetLoops(ENDLESS_LOOPS, LoopType::Yoyo);
    }
  }
  for (int i = 0; i < 120; ++i) world.Frame(1.0f / 60.0f);  // every delay over, every tween running
  for (auto _ : state) {
    tweens.TweenStep();  // advances by the last frame's delta
    benchmark::ClobberMemory();
  }
  state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TweenStepWithThousandLiveTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quiver
