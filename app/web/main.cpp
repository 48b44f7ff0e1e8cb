// The web entry: the game in the page's canvas, progress in local storage, the game's haptics on the
// browser's vibration. Publishes what the page and the browser tests read: window.quiver.moverX
// (the swarm's sideways place), inLevel, drags, level (the stored level) and loadedLevel (n of the
// level scene playing).
//
// The test page (built with QUIVER_PAGE_TEST_HOOKS, into dist-test/) adds what browser tests need
// and players never download:
//   - PlayHints for a test that plays a level with a finger: wantedX, state, rideDistance,
//     dragUnitsPerPixel, spreading, spreadPercent, nextReady and nextLeft/Top/Width/Height (the won
//     popup's decline control in CSS pixels);
//   - replays: when the page sets window.quiverReplay = {trace: "<pointer trace text>", levels: N,
//     framesPerPicture: F (optional, 4)} before the game starts, the game plays that trace at the
//     fixed step, F frames a picture, instead of taking touches,
//     with a fresh player, and appends each level's report (the JSON line quiver-sim prints) to
//     window.quiver.replayReports; window.quiver.replayDone is 1 once the run is over and
//     replayFailed 1 if it ended early or the trace was refused (the reason is in the console);
//   - a missing level: with ?missingLevel=N in the page's address, level N is looked for as a file
//     the page does not carry, as if its file had never been built in, so a test sees the game
//     play the fallback level and go on.
//   - settings from the page's address ("?GameSpeed=9.5"), which the players' page never reads;
//   - the settings: settingsOpen, and gearLeft/Top/Width/Height (the gear in CSS pixels; 0 wide
//     while it is hidden);
//   - the game's own picture of the current frame: Module._quiver_web_screenshot(width, height)
//     draws it offscreen and returns a PNG's bytes (Module._quiver_web_screenshot_size() of them,
//     kept until the next call), or null when nothing could be drawn.

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/game/GameApplication.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/World.h"
#include "game/services/HapticAPI.h"
#include "host/web/LocalStoragePreferenceStore.h"
#include "host/web/WebHost.h"
#include "sdk/haptics/WebVibrationBackend.h"
#include "sdk/remote/WebPageQuery.h"

#ifdef QUIVER_PAGE_TEST_HOOKS
#include <emscripten/emscripten.h>

#include "app/game/ReplayApplication.h"
#include "app/web/PlayHints.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "game/content/level/AuthoredLevels.h"
#include "game/core/SettingsPanel.h"
#include "game/content/level/LevelLoading.h"
#include "game/ui/LandscapeCard.h"
#include "render/Image.h"
#include "sdk/rating/RatingCard.h"
#endif

namespace {

// What the page was last told of each value: a value crosses into the page only when it changed
// (each crossing costs more than the check), and window.quiver keeps the last one sent, so the
// page always reads what is current. The names are the string literals of this file.
class PageValues {
 public:
  void Publish(std::string_view name, double value) {
    for (size_t i = 0; i < _count; ++i) {
      Sent& sent = _sent[i];
      if (sent.Name.data() != name.data() && sent.Name != name) continue;
      if (std::memcmp(&sent.Value, &value, sizeof(value)) == 0) return;
      sent.Value = value;
      quiver::PublishToPage(name, value);
      return;
    }
    // Room for every name this file publishes; past that a value would be sent every time.
    if (_count < _sent.size()) _sent[_count++] = {name, value};
    quiver::PublishToPage(name, value);
  }

 private:
  struct Sent {
    std::string_view Name;
    double Value = 0.0;
  };
  std::array<Sent, 32> _sent;
  size_t _count = 0;
};

void Publish(std::string_view name, double value) {
  static PageValues page;
  page.Publish(name, value);
}

void PublishGame(const quiver::GameApplication& game) {
  Publish("moverX", static_cast<double>(game.MoverX()));
  Publish("inLevel", game.InLevel() ? 1.0 : 0.0);
  Publish("drags", static_cast<double>(game.Drags()));
  Publish("level", static_cast<double>(game.StoredLevel()));
  Publish("loadedLevel", static_cast<double>(game.LoadedLevel()));
}

class WebGame : public quiver::GameApplication {
 public:
  using GameApplication::GameApplication;

  void Boot(quiver::World& world, quiver::HostServices& services) override {
    // The game keeps its progress where the page keeps it: local storage.
    world.GetSystem<quiver::Preferences>().SetStore(std::make_unique<quiver::LocalStoragePreferenceStore>());
    quiver::HapticAPI::Instance().Feedback().SetBackend(quiver::sdk::MakeWebVibrationBackend());
    GameApplication::Boot(world, services);
  }

  void AfterFrame(quiver::World& world) override {
    GameApplication::AfterFrame(world);
    PublishGame(*this);
#ifdef QUIVER_PAGE_TEST_HOOKS
    PublishHints(world);
#endif
  }

#ifdef QUIVER_PAGE_TEST_HOOKS
 private:
  void PublishHints(quiver::World& world) {
    _hints.Read(world);
    const quiver::Input& input = world.GetSystem<quiver::Input>();
    const float ratio = input.DevicePixelRatio() > 0.0f ? input.DevicePixelRatio() : 1.0f;
    Publish("wantedX", static_cast<double>(_hints.Wanted));
    Publish("state", static_cast<double>(_hints.State));
    Publish("rideDistance", _hints.RideDistance);
    // Per CSS pixel: the page's touches are in CSS pixels.
    Publish("dragUnitsPerPixel", static_cast<double>(_hints.DragUnitsPerPixel * ratio));
    Publish("spreading", _hints.Spreading ? 1.0 : 0.0);
    Publish("spreadPercent", static_cast<double>(_hints.SpreadPercent));
    Publish("nextReady", _hints.NextReady ? 1.0 : 0.0);
    // Screen pixels have y up from the bottom; the page's y runs down from the top.
    const quiver::UiRect& next = _hints.NextRect;
    Publish("nextLeft", static_cast<double>(next.Min.x / ratio));
    Publish("nextTop", static_cast<double>((input.ScreenSize().y - next.Max.y) / ratio));
    Publish("nextWidth", static_cast<double>(next.Width() / ratio));
    Publish("nextHeight", static_cast<double>(next.Height() / ratio));
    if (const auto* settings = world.FindObjectOfType<quiver::SettingsPanel>()) {
      Publish("settingsOpen", settings->IsOpen() ? 1.0 : 0.0);
      const bool shown = settings->Gear && settings->Gear->ActiveInHierarchy();
      const quiver::UiRect gear =
          shown ? settings->Gear->GetComponent<quiver::RectTransform>()->ScreenRect() : quiver::UiRect{};
      Publish("gearLeft", static_cast<double>(gear.Min.x / ratio));
      Publish("gearTop", static_cast<double>((input.ScreenSize().y - gear.Max.y) / ratio));
      Publish("gearWidth", static_cast<double>(gear.Width() / ratio));
      Publish("gearHeight", static_cast<double>(gear.Height() / ratio));
    }
    // The cards over everything: whether each is up, and the rating card's "Not now" to tap.
    const auto* rating = world.FindObjectOfType<quiver::sdk::RatingCard>();
    const bool ratingUp = rating && rating->Card() && rating->Card()->ActiveInHierarchy();
    Publish("ratingCard", ratingUp ? 1.0 : 0.0);
    if (ratingUp) {
      const quiver::UiRect notNow = rating->NotNowButton()->GetComponent<quiver::RectTransform>()->ScreenRect();
      Publish("notNowX", static_cast<double>(notNow.Center().x / ratio));
      Publish("notNowY", static_cast<double>((input.ScreenSize().y - notNow.Center().y) / ratio));
    }
    const auto* landscape = world.FindObjectOfType<quiver::LandscapeCard>();
    const bool landscapeUp = landscape && landscape->Card() && landscape->Card()->ActiveInHierarchy();
    Publish("landscapeCard", landscapeUp ? 1.0 : 0.0);
  }

  quiver::PlayHints _hints;
#endif
};

#ifdef QUIVER_PAGE_TEST_HOOKS

// The trace text the page set for a replay (malloc'd; null when none), and how many levels to play.
// clang-format off
EM_JS(char*, quiver_page_replay_trace, (), {
  const replay = window.quiverReplay;
  if (!replay || typeof replay.trace !== "string") return 0;
  const size = lengthBytesUTF8(replay.trace) + 1;
  const buffer = _malloc(size);
  stringToUTF8(replay.trace, buffer, size);
  return buffer;
});
// clang-format on

// A whole number the page set for the replay, or fallback when it set none or nonsense.
// clang-format off
EM_JS(int, quiver_page_replay_number, (const char* name, int low, int high, int fallback), {
  const value = window.quiverReplay && Number(window.quiverReplay[UTF8ToString(name)]);
  return Number.isInteger(value) && value >= low && value <= high ? value : fallback;
});
// clang-format on

// N of the page's ?missingLevel=N, or 0 when the address names none.
// clang-format off
EM_JS(int, quiver_page_missing_level, (), {
  const value = Number(new URLSearchParams(window.location.search).get("missingLevel"));
  return Number.isInteger(value) && value > 0 ? value : 0;
});
// clang-format on

// The game's start-up: the authored levels, but for the level the address names as missing, whose
// file is looked for in a folder the page does not carry (the page has no files but its own).
quiver::GameOptions PageGameOptions() {
  quiver::GameOptions options;
  const int missing = quiver_page_missing_level();
  if (missing > 0) {
    options.Levels = [missing](quiver::Scene& scene, int32_t level) {
      if (level == missing) quiver::SetLevelDirectory("/levels-not-built-in");
      quiver::BuildAuthoredLevel(scene, level);
      quiver::SetLevelDirectory("");
    };
  }
  return options;
}

// The page's replay, or null when it asks for none (or its trace is refused, which the page is told).
std::unique_ptr<quiver::GameApplication> PageReplay() {
  char* text = quiver_page_replay_trace();
  if (!text) return nullptr;
  const std::string traceText(text);
  std::free(text);
  std::string error;
  std::optional<quiver::sim::PointerTrace> trace = quiver::sim::ParsePointerTrace(traceText, error);
  if (!trace) {
    quiver::Log::Error("Replay: the page's trace is refused: ", error);
    quiver::PublishToPage("replayFailed", 1.0);
    quiver::PublishToPage("replayDone", 1.0);
    return nullptr;
  }
  quiver::sim::SimOptions options;
  options.Levels = quiver_page_replay_number("levels", 1, 1000, 1);
  const int framesPerPicture =
      quiver_page_replay_number("framesPerPicture", 1, 60, quiver::ReplayApplication::FRAMES_PER_PICTURE);

  class PageReplayGame : public quiver::ReplayApplication {
   public:
    using ReplayApplication::ReplayApplication;
    void AfterFrame(quiver::World& world) override {
      const bool wasDone = Done();
      ReplayApplication::AfterFrame(world);
      PublishGame(*this);
      if (Done() && !wasDone) {
        if (!Error().empty()) {
          quiver::Log::Error("Replay: ", Error());
          quiver::PublishToPage("replayFailed", 1.0);
        }
        quiver::PublishToPage("replayDone", 1.0);
      }
    }
  };
  auto replay = std::make_unique<PageReplayGame>(std::move(*trace), options, framesPerPicture);
  replay->OnLevelReport = [](const quiver::sim::LevelReport& report) {
    quiver::AppendToPage("replayReports", quiver::sim::ToJsonLine(report));
  };
  return replay;
}

#endif

}  // namespace

#ifdef QUIVER_PAGE_TEST_HOOKS
namespace {
std::vector<uint8_t> g_screenshot;  // the last screenshot's PNG, until the next
}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE uint8_t* quiver_web_screenshot(int width, int height) {
  g_screenshot = quiver::EncodePng(quiver::CapturePage(width, height));
  return g_screenshot.empty() ? nullptr : g_screenshot.data();
}

EMSCRIPTEN_KEEPALIVE int quiver_web_screenshot_size() { return static_cast<int>(g_screenshot.size()); }

}  // extern "C"
#endif

int main() {
#ifdef QUIVER_PAGE_TEST_HOOKS
  // The browser tests tune this page through its address; the players' page never reads it.
  quiver::sdk::MarkAsTestPage();
  if (std::unique_ptr<quiver::GameApplication> replay = PageReplay()) {
    quiver::RunWeb(std::move(replay));
    return 0;
  }
  quiver::RunWeb(std::make_unique<WebGame>(PageGameOptions()));
#else
  quiver::RunWeb(std::make_unique<WebGame>());
#endif
  return 0;
}
