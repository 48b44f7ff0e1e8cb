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
#include "game/audio/SoundDirector.h"
#include "game/content/SettingsPanelBuilder.h"
#include "game/content/UpgradePanelBuilder.h"
#include "game/content/hud/HudBuilder.h"
#include "game/content/hud/HudLayout.h"
#include "game/core/RoadKill.h"
#include "game/core/IdleIncrementMediator.h"
#include "game/economy/WalletPersistence.h"
#include "game/services/AdsInitializer.h"
#include "game/core/CrossPromoDisplayer.h"
#include "game/core/InterstatialDisplayer.h"
#include "game/core/RateUsPopupDisplayer.h"
#include "game/ui/CrossPromoPlacer.h"
#include "game/look/LevelDecorations.h"
#include "game/look/GateLabelOcclusion.h"
#include "game/ui/LandscapeCard.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/rating/RatingCard.h"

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
  ads.AddComponent<CrossPromoPlacer>();  // moves the tile off the waiting level's gates and enemies

  Node& rateUs = scene.CreateNode("RateUs");
  rateUs.AddComponent<RateUsPopupDisplayer>().LevelLoader = &loader;
  rateUs.AddComponent<sdk::RatingCard>();                       // the prompt's card, over everything while it is up
  scene.CreateNode("Landscape").AddComponent<LandscapeCard>();  // "turn your phone upright"
  scene.CreateNode("RoadKill").AddComponent<RoadKill>().LevelLoader = &loader;
  // Every enemy shows its hit points, flashes when struck and bursts when it dies; the bonus run
  // frames its enemies and platform numbers.
  scene.CreateNode("LevelDecorations").AddComponent<LevelDecorations>().LevelLoader = &loader;
  // Gate numbers behind a nearer gate fade out rather than show through its glass.
  scene.CreateNode("GateLabels").AddComponent<GateLabelOcclusion>();

  // The upgrades: the rules on their own node, the panel on a canvas over the level's interface.
  IdleIncrementMediator& upgrades = scene.CreateNode("IdleIncrement").AddComponent<IdleIncrementMediator>();
  upgrades.LevelLoader = &loader;
  upgrades.View = &BuildUpgradePanel(scene);
  // The analytics follow the levels and the upgrades.
  AddTracker(scene, loader, &upgrades);

  // The balance stays on screen across levels, over the popups that pay into it.
  BuildMainHud(CreateHudCanvas(scene, "MainHud", hud::MAIN_HUD_SORT_ORDER));
  // Sound follows the game's events; the gear beside the balance opens the settings.
  scene.CreateNode("Sound").AddComponent<SoundDirector>().LevelLoader = &loader;
  BuildSettingsPanel(scene, loader);
  // The testers' menu (development build only), over all but the ad overlays. The web pages are
  // built without it (QUIVER_NO_CHEAT_MENU): its code never reaches a player's download.
#ifndef QUIVER_NO_CHEAT_MENU
  BuildCheatMenu(scene);
#endif
}

}  // namespace quiver
