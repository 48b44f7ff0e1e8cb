// The web entry: the game in the page's canvas, progress in local storage. Publishes what the page
// and the browser tests read: window.quiver.moverX (the swarm's sideways place), inLevel, drags,
// level (the stored level) and loadedLevel (n of the level scene playing); for tests that play a
// level with a finger also PlayHints' wantedX, state, dragUnitsPerPixel, spreading, spreadPercent,
// nextReady and nextLeft/Top/Width/Height (the won popup's decline control in CSS pixels). The
// game's own haptics go to the browser's vibration.

#include <memory>

#include "app/game/GameApplication.h"
#include "app/web/PlayHints.h"
#include "engine/input/Input.h"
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
    PublishHints(world);
  }

 private:
  void PublishHints(quiver::World& world) {
    _hints.Read(world);
    const quiver::Input& input = world.GetSystem<quiver::Input>();
    const float ratio = input.DevicePixelRatio() > 0.0f ? input.DevicePixelRatio() : 1.0f;
    quiver::PublishToPage("wantedX", static_cast<double>(_hints.Wanted));
    quiver::PublishToPage("state", static_cast<double>(_hints.State));
    // Per CSS pixel: the page's touches are in CSS pixels.
    quiver::PublishToPage("dragUnitsPerPixel", static_cast<double>(_hints.DragUnitsPerPixel * ratio));
    quiver::PublishToPage("spreading", _hints.Spreading ? 1.0 : 0.0);
    quiver::PublishToPage("spreadPercent", static_cast<double>(_hints.SpreadPercent));
    quiver::PublishToPage("nextReady", _hints.NextReady ? 1.0 : 0.0);
    // Screen pixels have y up from the bottom; the page's y runs down from the top.
    const quiver::UiRect& next = _hints.NextRect;
    quiver::PublishToPage("nextLeft", static_cast<double>(next.Min.x / ratio));
    quiver::PublishToPage("nextTop", static_cast<double>((input.ScreenSize().y - next.Max.y) / ratio));
    quiver::PublishToPage("nextWidth", static_cast<double>(next.Width() / ratio));
    quiver::PublishToPage("nextHeight", static_cast<double>(next.Height() / ratio));
  }

  quiver::PlayHints _hints;
};

}  // namespace

int main() {
  quiver::RunWeb(std::make_unique<WebGame>());
  return 0;
}
