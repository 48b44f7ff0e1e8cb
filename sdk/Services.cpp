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

PreferenceStore& Services::WorldPreferences::Current() const { return _world.GetSystem<Preferences>().Store(); }
bool Services::WorldPreferences::HasKey(std::string_view key) const { return Current().HasKey(key); }
int32_t Services::WorldPreferences::GetInt(std::string_view key, int32_t defaultValue) const {
  return Current().GetInt(key, defaultValue);
}
std::string Services::WorldPreferences::GetString(std::string_view key, std::string_view defaultValue) const {
  return Current().GetString(key, defaultValue);
}
void Services::WorldPreferences::SetInt(std::string_view key, int32_t value) { Current().SetInt(key, value); }
void Services::WorldPreferences::SetString(std::string_view key, std::string_view value) {
  Current().SetString(key, value);
}
void Services::WorldPreferences::DeleteKey(std::string_view key) { Current().DeleteKey(key); }
void Services::WorldPreferences::DeleteAll() { Current().DeleteAll(); }

}  // namespace quiver::sdk
