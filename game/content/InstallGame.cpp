#include "game/content/InstallGame.h"

#include <memory>

#include "engine/prefs/FilePreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/World.h"
#include "game/content/BootScene.h"
#include "sdk/Services.h"
#include "sdk/remote/RemoteArguments.h"
#include "sdk/remote/WebPageQuery.h"

namespace quiver {

void InstallGame(World& world, const GameOptions& options) {
  if (!options.PreferencesPath.empty()) {
    world.GetSystem<Preferences>().SetStore(std::make_unique<FilePreferenceStore>(options.PreferencesPath));
  }
  sdk::Services& services = world.GetSystem<sdk::Services>();
  services.WriteEventsTo(options.DataDir);
  sdk::LoadRemoteStoreFromStartup(services.Remote(), options.Arguments, options.DataDir);
  sdk::ApplyBrowserPageQuery(services.Remote());

  world.Scenes().SetBuildList(GameBuildList(options.Levels));
  world.Scenes().LoadScene(0);  // the boot scene
}

}  // namespace quiver
