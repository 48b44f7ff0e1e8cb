#pragma once
// A level's objects and its heads-up display in a headless World at an exact 1/64 s step, with a
// finger to press the screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiSystem.h"
#include "game/content/hud/HudBuilder.h"
#include "game/content/hud/HudLayout.h"
#include "game/core/Gameplay.h"
#include "game/economy/WalletAPI.h"
#include "game/run/Arrow.h"
#include "game/run/ArrowSpawner.h"
#include "host/headless/HeadlessHost.h"

namespace quiver::testing {

class HudTest : public ::testing::Test {
 protected:
  static constexpr float STEP = 1.0f / 64.0f;
  static constexpr int FRAMES_PER_SECOND = 64;

  void SetUp() override {
    WalletAPI::ResetForTests();
    world.GetSystem<Input>().SetScreenSize(screen);
  }
  void TearDown() override {
    host.reset();
    worldOwner.reset();  // the level and the counter go before the wallet they listened to
    WalletAPI::ResetForTests();
  }

  // The object tagged "Gameplay" with its Gameplay (and, unless told otherwise, its ArrowSpawner
  // over a pool of `pool` arrows of which the first `active` are shown).
  Node& BuildLevel(int active, int pool, bool withSpawner = true) {
    Node& node = world.CreateNode("Gameplay");
    node.SetTag("Gameplay");
    gameplay = &node.AddComponent<Gameplay>();
    if (withSpawner) spawner = &node.AddComponent<ArrowSpawner>();
    world.CreateNode("Doors").SetTag("Doors");
    Node& arrows = world.CreateNode("Arrows");
    arrows.SetTag("Arrows");
    for (int i = 0; i < pool; ++i) {
      Node& arrow = arrows.CreateChild("Arrow");
      arrow.AddComponent<Arrow>();
      arrow.SetActive(i < active);
    }
    return node;
  }

  Node& Canvas(int sortOrder = 0) {
    Node& node = world.CreateNode("Canvas");
    node.AddComponent<UiCanvas>().SortOrder = sortOrder;
    return node;
  }

  // The centre of a node's rectangle on the screen, in pixels, as laid out now.
  Vec2 CenterOf(const Node& node) {
    (void)world.GetSystem<UiSystem>().Layout();
    return node.GetComponent<RectTransform>()->ScreenRect().Center();
  }
  UiRect RectOf(const Node& node) {
    (void)world.GetSystem<UiSystem>().Layout();
    return node.GetComponent<RectTransform>()->ScreenRect();
  }

  void Press(Vec2 p) { world.GetSystem<Input>().QueueEvent({PointerEvent::Kind::Down, 0, p}); }
  void Release(Vec2 p) { world.GetSystem<Input>().QueueEvent({PointerEvent::Kind::Up, 0, p}); }

  Vec2 screen{1080.0f, 1920.0f};
  std::unique_ptr<World> worldOwner = std::make_unique<World>();
  World& world = *worldOwner;
  std::unique_ptr<HeadlessHost> host = std::make_unique<HeadlessHost>(world, STEP);
  Gameplay* gameplay = nullptr;
  ArrowSpawner* spawner = nullptr;
};

}  // namespace quiver::testing
