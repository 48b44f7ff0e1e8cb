// The web entry: the showcase in the page's canvas. Publishes what the page and the browser tests
// read (window.quiver.swarmOffset, drags, visits) and buzzes lightly when a drag starts.

#include <memory>

#include "app/showcase/ShowcaseApplication.h"
#include "host/web/WebHost.h"
#include "sdk/haptics/WebVibrationBackend.h"

namespace {

class WebShowcase : public quiver::showcase::ShowcaseApplication {
 public:
  void AfterFrame(quiver::World& world) override {
    ShowcaseApplication::AfterFrame(world);
    if (Drags() != _drags) {
      _drags = Drags();
      _haptics->Play(quiver::sdk::HapticKind::LightImpact);
    }
    quiver::PublishToPage("swarmOffset", static_cast<double>(SwarmOffset()));
    quiver::PublishToPage("drags", static_cast<double>(Drags()));
    quiver::PublishToPage("visits", static_cast<double>(Visits()));
  }

 private:
  std::unique_ptr<quiver::sdk::HapticBackend> _haptics = quiver::sdk::MakeWebVibrationBackend();
  int _drags = 0;
};

}  // namespace

int main() {
  quiver::RunWeb(std::make_unique<WebShowcase>());
  return 0;
}
