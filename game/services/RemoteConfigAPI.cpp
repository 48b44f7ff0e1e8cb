#include "game/services/RemoteConfigAPI.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SaidOnce.h"
#include "game/base/EnumNames.h"
#include "game/base/LevelNumbers.h"
#include "sdk/remote/RemoteValueParsing.h"

namespace quiver {

namespace {

struct Slots {
  std::shared_ptr<const sdk::RemoteStore> store;
  std::optional<IdleIncrementConfig> _idleIncrementConfig;
  std::optional<EnemyHPConfig> _enemyHpConfig;
  std::optional<EnemyCoinConfig> _enemyCoinConfig;
  std::optional<FollowerCameraSettings> _followerCameraSettings;
  SaidOnce refusedReported;  // "key=value" of every refused value reported
};

Slots& State() {
  static Slots slots;
  return slots;
}

// Maps the document onto a copy of the default record, made in the caller's slot; bad documents
// give the default record and one warning (one per process, as the result is cached by the caller).
template <class Record>
Record& MapDocument(const std::string& text, const char* key, const char* recordName, std::optional<Record>& slot,
                    Record fallback) {
  Record& record = slot.emplace(fallback);
  const JsonResult result = ReadJson(text, record);
  if (!result) {
    constexpr size_t SHOWN = 200;  // a document can be long; its start is enough to find it
    const std::string shown = text.size() > SHOWN ? text.substr(0, SHOWN) + "..." : text;
    Log::Warning("Remote value \"", key, "\" = '", shown, "' is not a usable ", recordName, " document (", result.Error,
                 "); using the built-in defaults. Fix the JSON of \"", key, "\" in the remote configuration.");
    record = std::move(fallback);
  }
  return record;
}

template <class Record>
const Record& Cached(std::optional<Record>& slot, const char* key, const char* recordName, Record (*makeDefault)()) {
  if (slot) return *slot;
  const std::string text = RemoteConfigAPI::Store().GetString(key);
  if (text.empty()) return slot.emplace(makeDefault());
  return MapDocument(text, key, recordName, slot, makeDefault());
}

// A plain value that parses but would break the economy or the run is replaced by the key's
// default. Plain values are read anew on every call, so each key and value is reported once.
template <class Value>
Value Refused(const char* key, std::string_view text, std::string_view rule, Value fallback) {
  const std::string reported = std::string(key) + "=" + std::string(text);
  if (State().refusedReported.First(reported)) {
    Log::Warning("Remote value \"", key, "\" = \"", text, "\" is refused: ", rule, "; using the default ", fallback,
                 " instead. Fix \"", key, "\" in the remote configuration.");
  }
  return fallback;
}

// An integer value, kept when it is at least minimum.
int32_t IntAtLeast(const char* key, int32_t fallback, int32_t minimum, std::string_view rule) {
  const std::optional<std::string> text = RemoteConfigAPI::Store().Find(key);
  if (!text) return fallback;
  const std::optional<int32_t> value = sdk::ParseRemoteInt(*text);
  if (!value) return fallback;  // not an integer: the default, as with every getter
  return *value >= minimum ? *value : Refused(key, *text, rule, fallback);
}

// A float value, kept when it is within [low, high] (above low when lowExcluded).
float FloatWithin(const char* key, float fallback, float low, bool lowExcluded, float high, std::string_view rule) {
  const std::optional<std::string> text = RemoteConfigAPI::Store().Find(key);
  if (!text) return fallback;
  const std::optional<float> value = sdk::ParseRemoteFloat(*text);
  if (!value) return sdk::IsNonFiniteFloatText(*text) ? Refused(key, *text, rule, fallback) : fallback;
  const bool aboveLow = lowExcluded ? *value > low : *value >= low;
  return aboveLow && *value <= high ? *value : Refused(key, *text, rule, fallback);
}

}  // namespace

void RemoteConfigAPI::Attach(std::shared_ptr<const sdk::RemoteStore> store) {
  // The store is filled before the game reads it: a key the game never reads is a typo to point out now.
  if (store) store->ReportUnknownKeys(RemoteKeys::ALL);
  State().store = std::move(store);
}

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
  MapDocument(text, RemoteKeys::ARROW_FOLLOWER_CAMERA, "FollowerCameraSettings", slot,
              defaultArrowFollowerCameraSettings(rawLevel));
  // These three authored levels have tight corners where a close camera clips into the track.
  const int32_t level = FoldLevel(rawLevel, ClampRestartFromLevel(RESTART_FROM_LEVEL()));
  if (level == 6 || level == 7 || level == 12) slot->CameraDistance = std::max(3.0f, slot->CameraDistance);
  return *slot;
}

EndOfLevelType RemoteConfigAPI::END_OF_LEVEL_TYPE() {
  const int32_t value = Store().GetInt(RemoteKeys::END_OF_LEVEL_TYPE, RemoteKeys::END_OF_LEVEL_TYPE_DEFAULT);
  return ValueNumbered(END_OF_LEVEL_TYPE_NAMES, value).value_or(EndOfLevelType::standard);
}

bool RemoteConfigAPI::ARE_ALL_GATES_BLUE() {
  return Store().GetBool(RemoteKeys::ARE_ALL_GATES_BLUE, RemoteKeys::ARE_ALL_GATES_BLUE_DEFAULT);
}

float RemoteConfigAPI::TOUCH_SENSITIVITY() {
  // 0 leaves the swarm where it is whatever the finger does; below 0 steers the wrong way.
  return static_cast<float>(IntAtLeast(RemoteKeys::TOUCH_SENSITIVITY, RemoteKeys::TOUCH_SENSITIVITY_DEFAULT, 1,
                                       "steering needs a sensitivity of 1 or more"));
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
  // With no video to watch, the decline is the only way on from the won popup: it must come.
  return FloatWithin(RemoteKeys::DELAY_NO_THANKS, RemoteKeys::DELAY_NO_THANKS_DEFAULT, 0.0f, false, MAX_DELAY_NO_THANKS,
                     "the decline must appear within 0 to 60 seconds");
}

int32_t RemoteConfigAPI::LEVEL_END_MULTIPLIER() {
  // A watched video must pay at least what declining pays: 0 pays nothing, below 0 takes coins.
  return IntAtLeast(RemoteKeys::LEVEL_END_MULTIPLIER, RemoteKeys::LEVEL_END_MULTIPLIER_DEFAULT, 1,
                    "a watched video multiplies the level's coins by 1 or more");
}

int32_t RemoteConfigAPI::RESTART_FROM_LEVEL() {
  return Store().GetInt(RemoteKeys::RESTART_FROM_LEVEL, RemoteKeys::RESTART_FROM_LEVEL_DEFAULT);
}

float RemoteConfigAPI::GAME_SPEED() {
  // 0 or below never reaches the finish line; no level is meant to be crossed faster than
  // MAX_GAME_SPEED, so a value beyond it is a slip of the publisher's hand.
  return FloatWithin(RemoteKeys::GAME_SPEED, RemoteKeys::GAME_SPEED_DEFAULT, 0.0f, true, MAX_GAME_SPEED,
                     "the swarm's speed is above 0 and at most 1000 units a second");
}

}  // namespace quiver
