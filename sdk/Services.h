#pragma once
// Services: the outside services' local stand-ins of one World, in one place, so the game's facades
// reach them through the World they run in rather than through hidden globals.
//
//   sdk::Services& services = world.GetSystem<sdk::Services>();
//   services.Remote().GetInt("RestartFromLevel", 4);
//   services.Analytics().LevelStarted(1);
//   services.Rating().Show();
//
// What it holds:
//   Remote()        the remote-configuration store (empty until filled: every value falls back to
//                   its default). Shared, so a facade that caches by process can keep it alive.
//   Recorder()      every analytics and attribution event, in order; with a data folder also
//                   appended to "analytics.jsonl" there (WriteEventsTo; not on the page, which
//                   has no files)
//   Analytics()     level started / completed / failed and custom events
//   Attribution()   tracking by token
//   Rating()        the rating prompt, remembering "shown" in the World's current preference store
//
// What it does not hold: the haptic feedback component, which the game's HapticAPI facade owns (it
// outlives every World, as the haptics facade must), and the ad mediation stand-in (its own
// WorldSystem, sdk::AdService in sdk/ads/).
//
// Run options:
//   IsDevelopmentEnvironment()  the game runs in the development environment rather than as the
//                               player's game (the "--editor" run option; off by default): rewarded
//                               videos pay at once without showing, the mouse counts as a finger.
//
// Nothing here reads the command line or the disk by itself: the game's start-up (InstallGame)
// fills the remote store and names the data folder.

#include <memory>
#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/LivePreferenceStore.h"
#include "engine/scene/WorldSystem.h"
#include "sdk/analytics/AnalyticsService.h"
#include "sdk/analytics/AttributionService.h"
#include "sdk/analytics/EventRecorder.h"
#include "sdk/rating/RatingPrompt.h"
#include "sdk/remote/RemoteStore.h"

namespace quiver::sdk {

class Services : public WorldSystem {
 public:
  explicit Services(World& world);
  ~Services() override;

  [[nodiscard]] RemoteStore& Remote() const { return *_remote; }
  [[nodiscard]] const std::shared_ptr<RemoteStore>& RemotePtr() const { return _remote; }
  [[nodiscard]] EventRecorder& Recorder() { return _recorder; }
  [[nodiscard]] AnalyticsService& Analytics() { return _analytics; }
  [[nodiscard]] AttributionService& Attribution() { return _attribution; }
  [[nodiscard]] RatingPrompt& Rating() { return _rating; }

  // Appends every later event to dataDir/analytics.jsonl. Once per World; an empty dir does nothing.
  void WriteEventsTo(const std::string& dataDir);
  [[nodiscard]] const std::string& EventFilePath() const { return _eventFilePath; }

  void SetDevelopmentEnvironment(bool on) { _developmentEnvironment = on; }
  [[nodiscard]] bool IsDevelopmentEnvironment() const { return _developmentEnvironment; }

 private:
  std::shared_ptr<RemoteStore> _remote;
  EventRecorder _recorder;
  AnalyticsService _analytics;
  AttributionService _attribution;
  LivePreferenceStore _preferences;
  RatingPrompt _rating;
  std::string _eventFilePath;
  bool _developmentEnvironment = false;
};

}  // namespace quiver::sdk
