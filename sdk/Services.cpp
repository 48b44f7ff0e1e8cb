#include "sdk/Services.h"

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/World.h"
#include "sdk/analytics/JsonLinesFileSink.h"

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
  if (!_eventFilePath.empty()) {
    Log::Warning("Services: analytics events already go to ", _eventFilePath, "; not adding ", dataDir,
                 " (name the data folder once per World)");
    return;
  }
  _eventFilePath = dataDir + "/" + std::string(ANALYTICS_FILE_NAME);
  _recorder.AddSink(std::make_unique<JsonLinesFileSink>(_eventFilePath));
}

}  // namespace quiver::sdk
