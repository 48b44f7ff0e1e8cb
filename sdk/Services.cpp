#include "sdk/Services.h"

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/World.h"
#ifndef __EMSCRIPTEN__
#include "sdk/analytics/JsonLinesFileSink.h"
#endif

namespace quiver::sdk {

Services::Services(World& world)
    : WorldSystem(world),
      _remote(std::make_shared<RemoteStore>()),
      _analytics(_recorder),
      _attribution(_recorder),
      _preferences(world),
      _rating(_preferences) {}

Services::~Services() = default;

void Services::WriteEventsTo(const std::string& dataDir) {
  if (dataDir.empty()) return;
#ifdef __EMSCRIPTEN__
  // The page has no files to append to (it is linked without a file system): its events stay in
  // the recorder's memory, and the file sink stays out of its download.
  Log::Warning("Services: the page keeps no files; its analytics events stay in memory");
#else
  if (!_eventFilePath.empty()) {
    Log::Warning("Services: analytics events already go to ", _eventFilePath, "; not adding ", dataDir,
                 " (name the data folder once per World)");
    return;
  }
  _eventFilePath = dataDir + "/" + std::string(ANALYTICS_FILE_NAME);
  _recorder.AddSink(std::make_unique<JsonLinesFileSink>(_eventFilePath));
#endif
}

}  // namespace quiver::sdk
