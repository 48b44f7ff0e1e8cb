#include <benchmark/benchmark.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace {

using namespace quiver;

// A gate's listener, as the game's gates and enemies have.
struct GateCounter : Component {
  int Entries = 0;
  void OnTriggerEnter(Collider& /*other*/) override { ++Entries; }
};

// One physics step of the bonus run at its worst: 300 arrow capsules in a swarm riding at top speed
// (4 x 8.5 units per second, 30 frames per second) along a track of 60 thin gates. Each step
// moves the swarm (so every capsule's placement is recomputed and swept) and runs the trigger step
// alone. Goal: under 0.1 ms per step; printed, never asserted.
void BM_PhysicsStep300ArrowsAgainst60Gates(benchmark::State& state) {
  World world;
  Physics& physics = world.GetSystem<Physics>();
  for (int g = 0; g < 60; ++g) {
    Node& gate = world.CreateNode("Gate");
    gate.SetPosition(Vec3(g % 2 == 0 ? -1.0f : 1.0f, 0.5f, 5.0f + 5.0f * static_cast<float>(g)));
    auto& box = gate.AddComponent<BoxCollider>();
    box.Size = Vec3(2.0f, 2.0f, 0.2f);
    box.IsTrigger = true;
    gate.AddComponent<GateCounter>();
  }
  Node& swarm = world.CreateNode("Swarm");
  for (int i = 0; i < 300; ++i) {
    Node& arrow = swarm.CreateChild("Arrow");
    arrow.SetLocalPosition(Vec3(-1.5f + 0.2f * static_cast<float>(i % 15), 0.5f + 0.02f * static_cast<float>(i % 7),
                                0.1f * static_cast<float>(i / 15)));
    auto& capsule = arrow.AddComponent<CapsuleCollider>();
    capsule.Radius = 0.05f;
    capsule.Height = 0.6f;
    capsule.Axis = CapsuleAxis::Z;
  }
  constexpr float STEP_DISTANCE = 4.0f * 8.5f / 30.0f;
  float z = 0.0f;
  physics.PhysicsStep();
  for (auto _ : state) {
    z += STEP_DISTANCE;
    if (z > 305.0f) z = 0.0f;  // back to the start: a jump, tested where it lands
    swarm.SetPosition(Vec3(0.0f, 0.0f, z));
    physics.PhysicsStep();
  }
  state.SetItemsProcessed(state.iterations() * 300);
  state.counters["pairs"] = static_cast<double>(physics.TouchingPairCount());
}
BENCHMARK(BM_PhysicsStep300ArrowsAgainst60Gates)->Unit(benchmark::kMicrosecond);

}  // namespace
