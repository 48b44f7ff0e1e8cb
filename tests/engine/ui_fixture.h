#pragma once
// A world with one interface canvas and a finger to tap it, for the interface toolkit's tests.

#include <string>

#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "host/headless/HeadlessHost.h"

namespace quiver::testing {

struct UiFixture {
  World world;
  HeadlessHost host{world};
  Input& input = world.GetSystem<Input>();
  UiSystem& ui = world.GetSystem<UiSystem>();
  Node* canvasNode = nullptr;

  explicit UiFixture(Vec2 screen = {1080.0f, 1920.0f}) {
    input.SetScreenSize(screen);
    canvasNode = &world.CreateNode("Canvas");
    canvasNode->AddComponent<UiCanvas>();
  }

  // An image pinned by its centre at a reference-unit point of its parent, with a size.
  Node& AddImage(Node& parent, const std::string& name, Vec2 center, Vec2 size) {
    Node& node = parent.CreateChild(name);
    node.AddComponent<RectTransform>().PinTo(Vec2(0.0f), center, size).Pivot = Vec2(0.5f);
    node.AddComponent<UiImage>();
    return node;
  }
  // A button counting its clicks.
  UiButton& AddButton(Node& parent, const std::string& name, Vec2 center, Vec2 size, int& clicks) {
    Node& node = AddImage(parent, name, center, size);
    UiButton& button = node.AddComponent<UiButton>();
    button.OnClick.Subscribe([&clicks] { ++clicks; });
    return button;
  }

  void Press(Vec2 p) { Send(PointerEvent::Kind::Down, p); }
  void Move(Vec2 p) { Send(PointerEvent::Kind::Move, p); }
  void Release(Vec2 p) { Send(PointerEvent::Kind::Up, p); }
  void Tap(Vec2 p) {
    Press(p);
    Release(p);
  }

 private:
  void Send(PointerEvent::Kind kind, Vec2 p) {
    input.QueueEvent({kind, 0, p});
    host.RunFrame();
  }
};

}  // namespace quiver::testing
