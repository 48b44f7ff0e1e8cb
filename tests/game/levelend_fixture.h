#pragma once
// Small level-end rigs built in code, driven headless at 1/64 s frames (tween and task times land
// on frame boundaries). The tree mirrors what the level builder makes:
//
//   Gameplay (tag "Gameplay": ArrowSpawner)   Doors (tag "Doors")
//   ArrowHolder (tag "ArrowHolder": SplineFollower on the run track)
//     Mover / Swarm / Arrows (tag "Arrows") / Arrow_i (Arrow, capsule)   <- four levels down
//   UI (tag "UI") / SpreadHint (SpreadTutorialView, inactive)
//   StandardEnd: Spreader (ArrowsSpreader), Thrower (ArrowThrower, inactive), Wide, CloseUp,
//                Enemy_k (Enemy, EnemyHealth)
//   BonusEnd (LevelEndBonusWithMultipliers): BonusTrack (Spline), Platform_k, BonusFinish, BonusCamera

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "game/base/PreferenceKeys.h"
#include "game/economy/WalletAPI.h"
#include "game/levelend/ArrowThrower.h"
#include "game/levelend/ArrowsSpreader.h"
#include "game/levelend/LevelEndBonusWithMultipliers.h"
#include "game/levelend/MultiplierPlatform.h"
#include "game/run/Arrow.h"
#include "game/run/ArrowSpawner.h"
#include "game/run/Enemy.h"
#include "game/run/EnemyHealth.h"
#include "game/run/FinishLine.h"
#include "game/services/HapticAPI.h"
#include "game/services/RemoteConfigAPI.h"
#include "game/ui/SpreadTutorialView.h"
#include "host/headless/HeadlessHost.h"
#include "sdk/remote/RemoteStore.h"

namespace quiver::testing {

inline constexpr float LEVELEND_STEP = 1.0f / 64.0f;

class LevelEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WalletAPI::ResetForTests();
    RemoteConfigAPI::ResetForTests();
    HapticAPI::ResetForTests();
    Random::Shared().Seed(777);
    pooled.clear();
    shown.clear();
    remote = std::make_shared<sdk::RemoteStore>();
    RemoteConfigAPI::Attach(remote);
    preferences = std::make_unique<MemoryPreferenceStore>();
    WalletAPI::Attach(*preferences);
    world = std::make_unique<World>();
    host = std::make_unique<HeadlessHost>(*world, LEVELEND_STEP);
  }
  void TearDown() override {
    host.reset();
    world.reset();
    WalletAPI::ResetForTests();
    RemoteConfigAPI::ResetForTests();
    HapticAPI::ResetForTests();
  }

  void SetRemote(const std::string& key, const std::string& value) {
    remote->Set(sdk::RemoteSource::CommandLine, key, value);
  }
  void SetRawLevel(int level) { world->GetSystem<Preferences>().Store().SetInt(PreferenceKeys::Level, level); }

  // The swarm: a pool of `pool` arrows of which `active` are shown, arrow i at formation[i] (or a
  // small default spiral-free grid), four levels below the holder.
  void BuildSwarm(int pool, int active, std::vector<Vec3> formation = {}) {
    Node& gameplayNode = world->CreateNode("Gameplay");
    gameplayNode.SetTag("Gameplay");
    world->CreateNode("Doors").SetTag("Doors");
    Node& runTrackNode = world->CreateNode("RunTrack");
    runTrack = &runTrackNode.AddComponent<Spline>();
    runTrack->SetPoints({{0, 0, 0}, {0, 0, 100}});
    Node& holderNode = world->CreateNode("ArrowHolder");
    holderNode.SetTag("ArrowHolder");
    holder = &holderNode.AddComponent<SplineFollower>();
    holder->SetSpline(runTrack, 0.0);
    Node& moverNode = holderNode.CreateChild("Mover");
    Node& swarmNode = moverNode.CreateChild("Swarm");
    arrowsNode = &swarmNode.CreateChild("Arrows");
    arrowsNode->SetTag("Arrows");
    for (int i = 0; i < pool; ++i) {
      Node& node = arrowsNode->CreateChild("Arrow_" + std::to_string(i));
      const Vec3 at = i < static_cast<int>(formation.size())
                          ? formation[static_cast<size_t>(i)]
                          : Vec3(0.1f * static_cast<float>(i % 5) - 0.2f, 1.4f + 0.1f * static_cast<float>(i / 5 % 3),
                                 0.05f * static_cast<float>(i % 7));
      node.SetLocalPosition(at);
      pooled.push_back(&node.AddComponent<Arrow>());
      CapsuleCollider& capsule = node.AddComponent<CapsuleCollider>();
      capsule.Radius = 0.05f;
      capsule.Height = 0.9f;
      node.SetActive(i < active);
    }
    spawner = &gameplayNode.AddComponent<ArrowSpawner>();
    host->RunFrame();              // the spawner records the formation and takes the count
    spawner->StopArrowWiggling();  // as at the finish line
    for (int i = 0; i < active && i < pool; ++i) shown.push_back(pooled[static_cast<size_t>(i)]);
  }

  // -- pointer, in pixels of the 1080-wide screen --
  void Press(float x) {
    _x = x;
    world->GetSystem<Input>().QueueEvent({PointerEvent::Kind::Down, 0, {x, 600.0f}});
  }
  void MoveTo(float x) {
    _x = x;
    world->GetSystem<Input>().QueueEvent({PointerEvent::Kind::Move, 0, {x, 600.0f}});
  }
  void Release() { world->GetSystem<Input>().QueueEvent({PointerEvent::Kind::Up, 0, {_x, 600.0f}}); }

  [[nodiscard]] int SuccessFeedbacks() const {
    int n = 0;
    for (sdk::HapticKind kind : HapticAPI::Instance().Feedback().Played())
      n += kind == sdk::HapticKind::Success ? 1 : 0;
    return n;
  }
  [[nodiscard]] double Now() const { return world->GetTime().GameTime; }

  std::shared_ptr<sdk::RemoteStore> remote;
  std::unique_ptr<MemoryPreferenceStore> preferences;
  std::unique_ptr<World> world;
  std::unique_ptr<HeadlessHost> host;

  Spline* runTrack = nullptr;
  SplineFollower* holder = nullptr;
  Node* arrowsNode = nullptr;
  ArrowSpawner* spawner = nullptr;
  std::vector<Arrow*> pooled;
  std::vector<Arrow*> shown;

 private:
  float _x = 540.0f;
};

}  // namespace quiver::testing
