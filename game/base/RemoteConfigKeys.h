#pragma once
// Every remote-configuration key the game reads, one row each: the constant's name, the key, the
// type of its value, its built-in default and its reader. The first fourteen are read through
// RemoteConfigAPI; the last six by their only reader, straight from the store
// (RemoteConfigAPI::Store()), with the key and default named here. From the rows come, for each
// key, RemoteKeys::NAME (the key) and RemoteKeys::NAME_DEFAULT (the default), and ALL and READERS,
// every key once: the store names any other key it was given as one the game never reads (a typo
// in the tuning).
//
// A new setting is one row here plus the code that reads it.

#include <array>
#include <cstddef>
#include <cstdint>

// ROW(name, key, type, default, reader)
#define QUIVER_REMOTE_KEYS(ROW)                                                                                      \
  /* -- JSON documents (RemoteConfigAPI, cached once per process; empty: the built-in records) -- */                 \
  ROW(IDLE_INCREMENT, "IdleIncrementConfig_v2", const char*, "", "RemoteConfigAPI::IDLE_INCREMENT")                  \
  ROW(ENEMY_HP, "EnemyHP", const char*, "", "RemoteConfigAPI::ENEMY_HP")                                             \
  ROW(ENEMY_COINS, "EnemyCoin", const char*, "", "RemoteConfigAPI::ENEMY_COINS")                                     \
  ROW(ARROW_FOLLOWER_CAMERA, "ArrowFollowerCamera", const char*, "", "RemoteConfigAPI::ArrowFollowerCameraSettings") \
  /* -- plain values (RemoteConfigAPI, read anew every time) -- */                                                   \
  ROW(END_OF_LEVEL_TYPE, "EndOfLevelType", int32_t, 0, "RemoteConfigAPI::END_OF_LEVEL_TYPE") /* standard */          \
  ROW(ARE_ALL_GATES_BLUE, "AreAllGatesBlue", bool, false, "RemoteConfigAPI::ARE_ALL_GATES_BLUE")                     \
  ROW(TOUCH_SENSITIVITY, "TouchSensitivity", int32_t, 10, "RemoteConfigAPI::TOUCH_SENSITIVITY")                      \
  ROW(IS_CROSS_PROMO_ENABLED, "IsCrossPromoEnabled", bool, true, "RemoteConfigAPI::IS_CROSS_PROMO_ENABLED")          \
  ROW(IS_IDLE_INCREMENT_ACTIVE, "IsIdleIncrementActive", bool, true, "RemoteConfigAPI::IS_IDLE_INCREMENT_ACTIVE")    \
  ROW(SHOW_INTERSTITIALS_BEFORE_LEVEL_END_POPUP, "ShowInterstitialsBeforeLevelEndPopup", bool, true,                 \
      "RemoteConfigAPI::SHOW_INTERSTITIALS_BEFORE_LEVEL_END_POPUP")                                                  \
  ROW(DELAY_NO_THANKS, "DelayNoThanks", float, 3.0f, "RemoteConfigAPI::DELAY_NO_THANKS") /* seconds */               \
  ROW(LEVEL_END_MULTIPLIER, "LevelEndMultiplier", int32_t, 3, "RemoteConfigAPI::LEVEL_END_MULTIPLIER")               \
  ROW(RESTART_FROM_LEVEL, "RestartFromLevel", int32_t, 4, "RemoteConfigAPI::RESTART_FROM_LEVEL")                     \
  ROW(GAME_SPEED, "GameSpeed", float, 8.5f, "RemoteConfigAPI::GAME_SPEED")                                           \
  /* -- read directly by their only reader -- */                                                                     \
  ROW(INTERSTITIAL_FREQUENCY, "InterstitialFrequency", int32_t, 35, "AdsAPI (seconds)")                              \
  ROW(INTERSTITIAL_COOLDOWN, "InterstitialCooldown", int32_t, 60, "AdsAPI (seconds)")                                \
  ROW(SHOW_INTERSTITIALS_AFTER_LEVEL, "ShowInterstitialsAfterLevel", int32_t, 3, "AdsAPI")                           \
  ROW(RATE_US_AFTER_FINISHING_LEVEL, "RateUsAfterFinishingLevel", int32_t, 1, "RateUsPopupDisplayer")                \
  ROW(CAN_FAIL_AT_LEVEL_END, "CanFailAtLevelEnd", bool, true, "ArrowThrower's failure check")                        \
  ROW(ROAD_KILL, "RoadKill", bool, true, "RoadKill (its RoadKillKey)")

namespace quiver::RemoteKeys {

#define QUIVER_REMOTE_KEY_CONSTANTS(name, key, type, fallback, reader) \
  inline constexpr const char* name = key;                             \
  inline constexpr type name##_DEFAULT = fallback;
QUIVER_REMOTE_KEYS(QUIVER_REMOTE_KEY_CONSTANTS)
#undef QUIVER_REMOTE_KEY_CONSTANTS

#define QUIVER_REMOTE_KEY_COUNT(name, key, type, fallback, reader) +1
inline constexpr size_t COUNT = 0 QUIVER_REMOTE_KEYS(QUIVER_REMOTE_KEY_COUNT);
#undef QUIVER_REMOTE_KEY_COUNT

// Every key above, once, in the rows' order.
#define QUIVER_REMOTE_KEY_NAME(name, key, type, fallback, reader) key,
inline constexpr std::array<const char*, COUNT> ALL = {QUIVER_REMOTE_KEYS(QUIVER_REMOTE_KEY_NAME)};
#undef QUIVER_REMOTE_KEY_NAME

// The reader of each key of ALL, at the same index (for messages and the tuning notes).
#define QUIVER_REMOTE_KEY_READER(name, key, type, fallback, reader) reader,
inline constexpr std::array<const char*, COUNT> READERS = {QUIVER_REMOTE_KEYS(QUIVER_REMOTE_KEY_READER)};
#undef QUIVER_REMOTE_KEY_READER

}  // namespace quiver::RemoteKeys
