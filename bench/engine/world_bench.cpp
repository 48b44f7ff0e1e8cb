#include <benchmark/benchmark.h>

#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace {

using namespace quiver;

// A component that does a little work every frame, like an arrow wiggling.
struct Wiggle : Component {
  float phase = 0.0f;
  void Update() override {
    phase += GetTime().DeltaTime;
    Node& node = GetNode();
    Vec3 p = node.LocalPosition();
    p.x = 0.01f * phase;
    node.SetLocalPosition(p);
  }
};

// One frame of the loop over 1,000 nodes, each with a component, under 10 parents.
void BM_WorldFrame1000Nodes(benchmark::State& state) {
  World world;
  for (int group = 0; group < 10; ++group) {
    Node& parent = world.CreateNode("group");
    for (int i = 0; i < 99; ++i) parent.CreateChild("arrow").AddComponent<Wiggle>();
    parent.AddComponent<Wiggle>();
  }
  world.Frame(1.0f / 60.0f);
  for (auto _ : state) world.Frame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_WorldFrame1000Nodes);

}  // namespace
