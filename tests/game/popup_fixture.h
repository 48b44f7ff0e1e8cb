#pragma once
// A bare interface for the popups' tests: a World stepped at 1/64 s (exact in binary, so frame
// counts land on the fades' ends), a 1080 x 1920 screen (one pixel per reference unit), a canvas,
// a remote store of our own, and the process-wide facades reset around every test.

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiSystem.h"
#include "game/content/GameFacades.h"
#include "game/economy/WalletAPI.h"
#include "game/services/AdsAPI.h"
#include "game/services/HapticAPI.h"
#include "game/services/RemoteConfigAPI.h"
#include "host/headless/HeadlessHost.h"
#include "sdk/remote/RemoteStore.h"

namespace quiver::testing {

class PopupTest : public ::testing::Test {
 protected:
  static constexpr float STEP = 1.0f / 64.0f;
  static constexpr int FRAMES_PER_SECOND = 64;

  PopupTest() {
    ResetFacades();
    RemoteConfigAPI::Attach(remote);
    world.GetSystem<Input>().SetScreenSize({UiCanvas::REFERENCE_WIDTH, UiCanvas::REFERENCE_HEIGHT});
    world.GetSystem<UiSystem>();
    canvas = &world.CreateNode("UI");
    canvas->AddComponent<UiCanvas>();
  }
  ~PopupTest() override { ResetFacades(); }

  static void ResetFacades() { ResetGameFacades(); }

  void SetRemote(std::string_view key, std::string_view value) {
    remote->Set(sdk::RemoteSource::CommandLine, key, value);
  }
  // The coins held back at the level end, as the wallet has them when the won popup opens.
  static void HoldBackCoins(int32_t coins) {
    WalletAPI& wallet = WalletAPI::Instance();
    wallet.HandlePassedFinishLine(1);
    wallet.UpdateCoins(coins);
  }

  void RunSeconds(float seconds) { host.RunFrames(static_cast<int>(seconds * FRAMES_PER_SECOND + 0.5f)); }

  // A press and a release on the middle of the node's rectangle, handed over in the next two frames.
  void Tap(const Node& node) {
    const Vec2 at = node.GetComponent<RectTransform>()->ScreenRect().Center();
    Input& input = world.GetSystem<Input>();
    input.QueueEvent({PointerEvent::Kind::Down, 0, at});
    host.RunFrame();
    input.QueueEvent({PointerEvent::Kind::Up, 0, at});
    host.RunFrame();
  }

  std::shared_ptr<sdk::RemoteStore> remote = std::make_shared<sdk::RemoteStore>();
  World world;
  HeadlessHost host{world, STEP};
  Node* canvas = nullptr;
};

}  // namespace quiver::testing
