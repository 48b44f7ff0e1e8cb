#pragma once
// The persistent main scene "Main" (build index 1), alive for the whole run. In build order:
//   "Wallet"        WalletPersistence (first: binds the wallet's store before anything pays)
//   "LevelLoader"   tagged "LevelLoader": LevelLoader
//   "Lifecycle"     ApplicationQuitHandler, Injector, FrameRateSetter, MultiTouchDisabler,
//                   CameraParameterSetter
//   "Ads"           AdsInitializer, InterstatialDisplayer, CrossPromoDisplayer, sdk::AdOverlay (the
//                   ad service's overlays, drawn above every other canvas)
//   "RateUs"        RateUsPopupDisplayer
// Every listener of the loader's level-loaded event subscribes in its Awake, so before the loader's
// Start begins the first level load.

#include "game/base/SceneTags.h"

namespace quiver {

class Scene;

inline constexpr const char* MAIN_SCENE_NAME = SceneNames::MAIN;
inline constexpr const char* LEVEL_LOADER_NAME = Tags::LEVEL_LOADER;  // also its tag

void BuildMainScene(Scene& scene);

}  // namespace quiver
