#include "game/content/InstallGame.h"

#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/camera/CameraSystem.h"
#include "engine/particles/ParticleSystem.h"
#ifndef __EMSCRIPTEN__
#include "engine/prefs/FilePreferenceStore.h"
#endif
#include "engine/prefs/Preferences.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "game/content/BootScene.h"
#include "engine/core/Log.h"
#include "sdk/Services.h"
#include "sdk/ads/AdScript.h"
#include "sdk/ads/AdService.h"
#include "sdk/remote/RemoteArguments.h"
#include "sdk/remote/WebPageQuery.h"

namespace quiver {

namespace {

// The ad script from the options, then every "--ads MODE" of the command line in turn. A refused
// text leaves the script as it stood, with a line saying why.
sdk::AdScript ReadAdScript(const GameOptions& options) {
  sdk::AdScript script;
  const auto apply = [&script](std::string_view text) {
    const sdk::AdScriptParse parsed = sdk::ParseAdScript(text, script);
    if (parsed.Script) {
      script = *parsed.Script;
    } else {
      Log::Error(parsed.Error, " (the ads keep their previous settings)");
    }
  };
  if (!options.Ads.empty()) apply(options.Ads);
  const std::vector<std::string>& args = options.Arguments;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == ADS_FLAG) {
      if (i + 1 < args.size()) {
        apply(args[++i]);
      } else {
        Log::Error("--ads needs a mode, e.g. --ads pays or --ads rewarded=fails,interstitial=none");
      }
    } else if (args[i].size() > ADS_FLAG.size() && args[i].compare(0, ADS_FLAG.size(), ADS_FLAG) == 0 &&
               args[i][ADS_FLAG.size()] == '=') {
      apply(std::string_view(args[i]).substr(ADS_FLAG.size() + 1));
    }
  }
  return script;
}

bool WantsEditor(const GameOptions& options) {
  if (options.Editor) return true;
  for (const std::string& arg : options.Arguments) {
    if (arg == EDITOR_FLAG) return true;
  }
  return false;
}

}  // namespace

void InstallGame(World& world, const GameOptions& options) {
  // The systems that components look up when they are first enabled are made now, before any
  // frame runs, so none is added while a frame walks the systems, and every host runs them in the
  // same order (a replay must play out alike everywhere).
  world.GetSystem<CameraSystem>();
  world.GetSystem<ParticleSystem>();
  world.GetSystem<UiSystem>();
  world.GetSystem<AudioSystem>();
#ifndef __EMSCRIPTEN__
  // The pages have no files (their host keeps preferences in local storage), so their download
  // carries no file store.
  if (!options.PreferencesPath.empty()) {
    world.GetSystem<Preferences>().SetStore(std::make_unique<FilePreferenceStore>(options.PreferencesPath));
  }
#endif
  sdk::Services& services = world.GetSystem<sdk::Services>();
  services.WriteEventsTo(options.DataDir);
  sdk::LoadRemoteStoreFromStartup(services.Remote(), options.Arguments, options.DataDir);
  sdk::ApplyBrowserPageQuery(services.Remote());
  services.SetDevelopmentEnvironment(WantsEditor(options));
  if (options.RatingAnswersItself) services.Rating().AnswerAtOnce(sdk::RatingAnswer::NotNow);
  world.GetSystem<sdk::AdService>().SetScript(ReadAdScript(options));

  world.Scenes().SetBuildList(GameBuildList(options.Levels));
  world.Scenes().LoadScene(0);  // the boot scene
}

}  // namespace quiver
