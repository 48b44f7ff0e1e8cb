// The web entry: the game in the page's canvas, progress in local storage. Publishes what the page
// and the browser tests read: window.quiver.moverX (the swarm's sideways place), inLevel, drags,
// level (the stored level) and loadedLevel (n of the level scene playing). The game's own haptics
// go to the browser's vibration.

#include <memory>

#include "app/game/GameApplication.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/World.h"
#include "game/services/HapticAPI.h"
#include "host/web/LocalStoragePreferenceStore.h"
#include "host/web/WebHost.h"
#include "sdk/haptics/WebVibrationBackend.h"

namespace {

class WebGame : public quiver::GameApplication {
 public:
  void Boot(quiver::World& world, quiver::HostServices& services) override {
    // The game keeps its progress where the page keeps it: local storage.
    world.GetSystem<quiver::Preferences>().SetStore(std::make_unique<quiver::LocalStoragePreferenceStore>());
    quiver::HapticAPI::Instance().Feedback().SetBackend(quiver::sdk::MakeWebVibrationBackend());
    GameApplication::Boot(world, services);
  }

  void AfterFrame(quiver::World& world) override {
    GameApplication::AfterFrame(world);
    quiver::PublishToPage("moverX", static_cast<double>(MoverX()));
    quiver::PublishToPage("inLevel", InLevel() ? 1.0 : 0.0);
    quiver::PublishToPage("drags", static_cast<double>(Drags()));
    quiver::PublishToPage("level", static_cast<double>(StoredLevel()));
    quiver::PublishToPage("loadedLevel", static_cast<double>(LoadedLevel()));
  }
};

}  // namespace

int main() {
  quiver::RunWeb(std::make_unique<WebGame>());
  return 0;
}
