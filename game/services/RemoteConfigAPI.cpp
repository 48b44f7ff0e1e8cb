#include "game/services/RemoteConfigAPI.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "game/core/LevelNumbers.h"

namespace quiver {

namespace {

struct Slots {
  std::shared_ptr<const sdk::RemoteStore> store;
  std::optional<IdleIncrementConfig> _idleIncrementConfig;
  std::optional<EnemyHPConfig> _enemyHpConfig;
  std::optional<EnemyCoinConfig> _enemyCoinConfig;
  std::optional<FollowerCameraSettings> _followerCameraSettings;
};

Slots& State() {
  static Slots slots;
  return slots;
}

// Maps the document onto a fresh record; bad documents give the default record and one warning
// (one per process, as the result is cached by the caller).
template <class Record>
Record MapDocument(const std::string& text, const char* key, const char* recordName, Record fallback) {
  Record record = fallback;
  const JsonResult result = ReadJson(text, record);
  if (!result) {
    Log::Warning("Remote value \"", key, "\" is not a valid ", recordName, " document (", result.Error,
                 "); using the built-in defaults. Fix the JSON of \"", key, "\" in the remote configuration.");
    return fallback;
  }
  return record;
}

template <class Record>
const Record& Cached(std::optional<Record>& slot, const char* key, const char* recordName, Record (*makeDefault)()) {
  if (slot) return *slot;
  const std::string text = RemoteConfigAPI::Store().GetString(key);
  slot = text.empty() ? makeDefault() : MapDocument(text, key, recordName, makeDefault());
  return *slot;
}

}  // namespace

void RemoteConfigAPI::Attach(std::shared_ptr<const sdk::RemoteStore> store) { State().store = std::move(store); }

const sdk::RemoteStore& RemoteConfigAPI::Store() {
  static const sdk::RemoteStore empty;
  const auto& store = State().store;
  return store ? *store : empty;
}

void RemoteConfigAPI::ResetForTests() { State() = Slots{}; }

const IdleIncrementConfig& RemoteConfigAPI::IDLE_INCREMENT() {
  return Cached(State()._idleIncrementConfig, RemoteKeys::IDLE_INCREMENT, "IdleIncrementConfig",
                &RemoteConfigAPI::defaultIdleIncrementConfig);
}

const EnemyHPConfig& RemoteConfigAPI::ENEMY_HP() {
  return Cached(State()._enemyHpConfig, RemoteKeys::ENEMY_HP, "EnemyHPConfig", &RemoteConfigAPI::defaultEnemyHPConfig);
}

const EnemyCoinConfig& RemoteConfigAPI::ENEMY_COINS() {
  return Cached(State()._enemyCoinConfig, RemoteKeys::ENEMY_COINS, "EnemyCoinConfig",
                &RemoteConfigAPI::defaultEnemyCoinConfig);
}

const FollowerCameraSettings& RemoteConfigAPI::ArrowFollowerCameraSettings(int32_t rawLevel) {
  std::optional<FollowerCameraSettings>& slot = State()._followerCameraSettings;
  if (slot) return *slot;
  const std::string text = Store().GetString(RemoteKeys::ARROW_FOLLOWER_CAMERA);
  if (text.empty()) {
    slot = defaultArrowFollowerCameraSettings(rawLevel);
    return *slot;
  }
  slot = MapDocument(text, RemoteKeys::ARROW_FOLLOWER_CAMERA, "FollowerCameraSettings",
                     defaultArrowFollowerCameraSettings(rawLevel));
  // These three authored levels have tight corners where a close camera clips into the track.
  const int32_t level = FoldLevel(rawLevel, ClampRestartFromLevel(RESTART_FROM_LEVEL()));
  if (level == 6 || level == 7 || level == 12) slot->CameraDistance = std::max(3.0f, slot->CameraDistance);
  return *slot;
}

EndOfLevelType RemoteConfigAPI::END_OF_LEVEL_TYPE() {
  const int32_t value = Store().GetInt(RemoteKeys::END_OF_LEVEL_TYPE, RemoteKeys::END_OF_LEVEL_TYPE_DEFAULT);
  return value >= 0 && value <= 2 ? static_cast<EndOfLevelType>(value) : EndOfLevelType::standard;
}

bool RemoteConfigAPI::ARE_ALL_GATES_BLUE() {
  return Store().GetBool(RemoteKeys::ARE_ALL_GATES_BLUE, RemoteKeys::ARE_ALL_GATES_BLUE_DEFAULT);
}

float RemoteConfigAPI::TOUCH_SENSITIVITY() {
  return static_cast<float>(Store().GetInt(RemoteKeys::TOUCH_SENSITIVITY, RemoteKeys::TOUCH_SENSITIVITY_DEFAULT));
}

bool RemoteConfigAPI::IS_CROSS_PROMO_ENABLED() {
  return Store().GetBool(RemoteKeys::IS_CROSS_PROMO_ENABLED, RemoteKeys::IS_CROSS_PROMO_ENABLED_DEFAULT);
}

bool RemoteConfigAPI::IS_IDLE_INCREMENT_ACTIVE() {
  return Store().GetBool(RemoteKeys::IS_IDLE_INCREMENT_ACTIVE, RemoteKeys::IS_IDLE_INCREMENT_ACTIVE_DEFAULT);
}

bool RemoteConfigAPI::SHOW_INTERSTITIALS_BEFORE_LEVEL_END_POPUP() {
  return Store().GetBool(RemoteKeys::SHOW_INTERSTITIALS_BEFORE_LEVEL_END_POPUP,
                         RemoteKeys::SHOW_INTERSTITIALS_BEFORE_LEVEL_END_POPUP_DEFAULT);
}

float RemoteConfigAPI::DELAY_NO_THANKS() {
  return Store().GetFloat(RemoteKeys::DELAY_NO_THANKS, RemoteKeys::DELAY_NO_THANKS_DEFAULT);
}

int32_t RemoteConfigAPI::LEVEL_END_MULTIPLIER() {
  return Store().GetInt(RemoteKeys::LEVEL_END_MULTIPLIER, RemoteKeys::LEVEL_END_MULTIPLIER_DEFAULT);
}

int32_t RemoteConfigAPI::RESTART_FROM_LEVEL() {
  return Store().GetInt(RemoteKeys::RESTART_FROM_LEVEL, RemoteKeys::RESTART_FROM_LEVEL_DEFAULT);
}

float RemoteConfigAPI::GAME_SPEED() { return Store().GetFloat(RemoteKeys::GAME_SPEED, RemoteKeys::GAME_SPEED_DEFAULT); }

}  // namespace quiver
