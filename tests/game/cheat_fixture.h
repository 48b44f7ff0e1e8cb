#pragma once
// The real game playing shipped level 1 as every level, with the cheat menu built into its "Main"
// and a phone's portrait screen, plus presses on the menu's nodes where they are drawn.

#include <string>

#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSystem.h"
#include "game/content/CheatMenuContent.h"
#include "game/core/CheatMenuButtonLevel.h"
#include "game/core/CheatMenuManager.h"
#include "shipped_levels_fixture.h"

namespace quiver::testing {

class CheatMenuTest : public ShippedLevelsTest {
 protected:
  void SetUp() override {
    ShippedLevelsTest::SetUp();
    world->GetSystem<Input>().SetScreenSize({1080.0f, 1920.0f});
    StartWithLevel(1);
    Scene* main = world->Scenes().GetSceneByName("Main");
    ASSERT_NE(main, nullptr);
    menu = BuildCheatMenu(*main);
    manager = menu.Manager;
    host->RunFrame();
  }

  [[nodiscard]] bool PanelOpen() const { return manager->canvasCheat->ActiveInHierarchy(); }
  [[nodiscard]] bool LevelListOpen() const { return manager->canvasLevelsCheat->ActiveInHierarchy(); }

  // Where a node is drawn this frame, in pixels.
  UiRect RectOf(const Node& node) {
    (void)world->GetSystem<UiSystem>().Layout();
    return node.GetComponent<RectTransform>()->ScreenRect();
  }
  // A press and a release at p, one frame each.
  void Tap(Vec2 p) {
    Input& input = world->GetSystem<Input>();
    input.QueueEvent({PointerEvent::Kind::Down, 0, p});
    host->RunFrame();
    input.QueueEvent({PointerEvent::Kind::Up, 0, p});
    host->RunFrame();
  }
  void Tap(const Node& node) { Tap(RectOf(node).Center()); }

  CheatMenu menu;
  CheatMenuManager* manager = nullptr;
};

}  // namespace quiver::testing
