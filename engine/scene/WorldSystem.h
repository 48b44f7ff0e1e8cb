#pragma once
// WorldSystem: an engine service stepped by the World at fixed points of the frame (input, physics,
// tweens, cameras...). A system is created on first use by World::GetSystem<T>() and lives as long
// as the World. Each hook has a fixed place in World::Frame (see World.h).

namespace quiver {

class Node;
class World;

class WorldSystem {
 public:
  explicit WorldSystem(World& world) : _world(world) {}
  virtual ~WorldSystem() = default;
  WorldSystem(const WorldSystem&) = delete;
  WorldSystem& operator=(const WorldSystem&) = delete;

  // Lower runs first when several systems use the same hook.
  [[nodiscard]] virtual int Order() const { return 0; }

  virtual void BeginFrame() {}       // 1. after the clocks advance: latch input
  virtual void PhysicsStep() {}      // 3. after scene operations: trigger enter / stay / exit
  virtual void TweenStep() {}        // 6. after tasks: tweens and delayed calls
  virtual void AfterLateUpdate() {}  // 7b. after LateUpdate: camera brain, anything that reads final placements
  virtual void EndFrame() {}         // 8b. after the destruction safe point
  // A node is being destroyed (its components have had OnDisable / OnDestroy); drop anything
  // that refers to it. Called for every node of the destroyed subtree.
  virtual void OnNodeDestroyed(Node& /*node*/) {}

 protected:
  [[nodiscard]] World& GetWorld() const { return _world; }

 private:
  World& _world;
};

}  // namespace quiver
