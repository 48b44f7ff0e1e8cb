#include "game/content/MainScene.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/core/ApplicationQuitHandler.h"
#include "game/core/CameraParameterSetter.h"
#include "game/core/FrameRateSetter.h"
#include "game/core/Injector.h"
#include "game/core/LevelLoader.h"
#include "game/core/MultiTouchDisabler.h"
#ifndef QUIVER_NO_CHEAT_MENU
#include "game/content/CheatMenuContent.h"
#endif
#include "game/content/MainCamera.h"
#include "game/content/TrackerContent.h"
#include "game/content/UpgradePanelBuilder.h"
#include "game/content/hud/HudBuilder.h"
#include "game/content/hud/HudLayout.h"
#include "game/run/RoadKill.h"
#include "game/economy/IdleIncrementMediator.h"
#include "game/economy/WalletPersistence.h"
#include "game/services/AdsInitializer.h"
#include "game/services/CrossPromoDisplayer.h"
#include "game/services/InterstatialDisplayer.h"
#include "game/services/RateUsPopupDisplayer.h"
#include "sdk/ads/AdOverlay.h"

namespace quiver {

void BuildMainScene(Scene& scene) {
  BuildMainCamera(scene);  // the real camera, whose brain shows the levels' virtual cameras
  scene.CreateNode("Wallet").AddComponent<WalletPersistence>();

  Node& loaderNode = scene.CreateNode(LEVEL_LOADER_NAME);
  loaderNode.SetTag(LEVEL_LOADER_NAME);
  LevelLoader& loader = loaderNode.AddComponent<LevelLoader>();

  Node& lifecycle = scene.CreateNode("Lifecycle");
  ApplicationQuitHandler& quitHandler = lifecycle.AddComponent<ApplicationQuitHandler>();
  Injector& injector = lifecycle.AddComponent<Injector>();
  injector.LevelLoader = &loader;
  injector.ApplicationQuitHandler = &quitHandler;
  lifecycle.AddComponent<FrameRateSetter>();
  lifecycle.AddComponent<MultiTouchDisabler>();
  lifecycle.AddComponent<CameraParameterSetter>().LevelLoader = &loader;

  Node& ads = scene.CreateNode("Ads");
  ads.AddComponent<AdsInitializer>();
  ads.AddComponent<InterstatialDisplayer>().LevelLoader = &loader;
  ads.AddComponent<CrossPromoDisplayer>().LevelLoader = &loader;
  ads.AddComponent<sdk::AdOverlay>();

  scene.CreateNode("RateUs").AddComponent<RateUsPopupDisplayer>().LevelLoader = &loader;
  scene.CreateNode("RoadKill").AddComponent<RoadKill>().LevelLoader = &loader;

  // The upgrades: the rules on their own node, the panel on a canvas over the level's interface.
  IdleIncrementMediator& upgrades = scene.CreateNode("IdleIncrement").AddComponent<IdleIncrementMediator>();
  upgrades.LevelLoader = &loader;
  upgrades.View = &BuildUpgradePanel(scene);
  // The analytics follow the levels and the upgrades.
  AddTracker(scene, loader, &upgrades);

  // The balance stays on screen across levels, over the popups that pay into it.
  BuildMainHud(CreateHudCanvas(scene, "MainHud", hud::MAIN_HUD_SORT_ORDER));
  // The testers' menu (development build only), over all but the ad overlays. The web pages are
  // built without it (QUIVER_NO_CHEAT_MENU): its code never reaches a player's download.
#ifndef QUIVER_NO_CHEAT_MENU
  BuildCheatMenu(scene);
#endif
}

}  // namespace quiver
