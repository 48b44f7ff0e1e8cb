#pragma once
// A World running the game headless: boot scene, "Main" and level scenes from the real build list
// (levels may be replaced), a memory preference store, and the process-wide facades reset around
// every test.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/prefs/Preferences.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "game/content/GameFacades.h"
#include "game/content/InstallGame.h"
#include "game/core/Gameplay.h"
#include "game/core/LevelLoader.h"
#include "game/economy/WalletAPI.h"
#include "game/services/AdsAPI.h"
#include "game/services/HapticAPI.h"
#include "game/services/RemoteConfigAPI.h"
#include "host/headless/HeadlessHost.h"
#include "sdk/Services.h"

namespace quiver::testing {

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFacades();
    world = std::make_unique<World>();
    host = std::make_unique<HeadlessHost>(*world);
  }
  void TearDown() override {
    host.reset();
    world.reset();  // the levels' Gameplay go before the wallet they subscribed it to
    ResetFacades();
  }
  static void ResetFacades() { ResetGameFacades(); }

  PreferenceStore& Prefs() { return world->GetSystem<Preferences>().Store(); }
  sdk::Services& Services() { return world->GetSystem<sdk::Services>(); }
  // A remote value, as if given on the command line.
  void SetRemote(std::string_view key, std::string_view value) {
    Services().Remote().Set(sdk::RemoteSource::CommandLine, key, value);
  }

  // Installs the game and runs frames until the first level has loaded (boot, Main, level).
  void StartGame(LevelBuilder levels = {}) {
    GameOptions options;
    options.Levels = std::move(levels);
    InstallGame(*world, options);
    ASSERT_TRUE(host->RunUntil([this] { return LoadedGameplay() != nullptr; }, 10)) << "no level loaded";
  }

  [[nodiscard]] LevelLoader& Loader() const {
    Node* node = world->FindByName("LevelLoader");
    EXPECT_NE(node, nullptr);
    return *node->GetComponent<LevelLoader>();
  }
  // The Gameplay of the loaded level, if a level is loaded.
  [[nodiscard]] Gameplay* LoadedGameplay() const {
    Node* node = world->FindWithTag("Gameplay");
    return node ? node->GetComponent<Gameplay>() : nullptr;
  }
  [[nodiscard]] std::string LoadedLevelName() const {
    Gameplay* gameplay = LoadedGameplay();
    return gameplay ? gameplay->GetNode().GetScene()->Name() : std::string();
  }
  // Runs frames until the loader has finished its level change.
  void FinishLevelChange() {
    ASSERT_TRUE(host->RunUntil([this] { return !Loader().IsChangingLevel(); }, 10)) << "level change never ended";
  }

  std::unique_ptr<World> world;
  std::unique_ptr<HeadlessHost> host;
};

}  // namespace quiver::testing
