#pragma once
// Builds the heads-up display's nodes (layout in HudLayout.h).
//
// The level scene's part, which reads the level's state when it starts and dies with the level:
//   ArrowCount   ArrowCountView over a pill that follows the swarm (ScreenAnchor)
//   SafeArea/LevelBar   LevelBarView, "Level " and the raw level, top centre; with OfferLevelSkip a
//                TapDetector on it asks the loader for the next level (a development aid: players
//                must not skip levels)
// "Main"'s part, which lives for the whole run and follows the wallet:
//   SafeArea/CoinCounter   CoinCounter with its coin icon ("CoinUpdate" beat) and balance, top right
//
//   Node& ui = CreateHudCanvas(scene, "LevelHud", hud::LEVEL_HUD_SORT_ORDER);  // in a level scene
//   BuildLevelHud(ui);
//   BuildMainHud(CreateHudCanvas(scene, "MainHud", hud::MAIN_HUD_SORT_ORDER));  // in "Main"
//
// None of the pills takes taps (except the skip control): a press on them still starts and steers
// the run.

namespace quiver {

class ArrowCountView;
class BonusMultiplierReadout;
class CoinCounter;
class LevelBarView;
class LevelProgressBar;
class Node;
class Scene;
class TapDetector;

struct LevelHudOptions {
  bool OfferLevelSkip = false;  // a tap on the level bar moves on to the next level
};

struct LevelHud {
  ArrowCountView* ArrowCount = nullptr;
  LevelBarView* LevelBar = nullptr;
  LevelProgressBar* Progress = nullptr;     // the thin bar under the level label
  BonusMultiplierReadout* Bonus = nullptr;  // the bonus run's multiplier reached
  TapDetector* LevelSkip = nullptr;         // only with OfferLevelSkip
};

struct MainHud {
  CoinCounter* Coins = nullptr;
};

// A top-level node of the scene with a portrait UiCanvas of the given order.
Node& CreateHudCanvas(Scene& scene, const char* name, int sortOrder);

// Both take the canvas node (or any node that fills the screen below one).
LevelHud BuildLevelHud(Node& canvas, const LevelHudOptions& options = {});
MainHud BuildMainHud(Node& canvas);

}  // namespace quiver
