#pragma once
// Every remote-configuration key the game reads, with its built-in default. The first fourteen are
// read through RemoteConfigAPI; the last six by their only reader, straight from the store
// (RemoteConfigAPI::Store()), with the key and default named here. ALL lists every one of them: the
// store names any other key it was given as one the game never reads (a typo in the tuning).
//
// A new key goes here, with its default, and into ALL.

#include <array>
#include <cstdint>

namespace quiver::RemoteKeys {

// -- JSON documents (RemoteConfigAPI, cached once per process) --
inline constexpr const char* IDLE_INCREMENT = "IdleIncrementConfig_v2";
inline constexpr const char* ENEMY_HP = "EnemyHP";
inline constexpr const char* ENEMY_COINS = "EnemyCoin";
inline constexpr const char* ARROW_FOLLOWER_CAMERA = "ArrowFollowerCamera";

// -- plain values (RemoteConfigAPI, read anew every time) --
inline constexpr const char* END_OF_LEVEL_TYPE = "EndOfLevelType";
inline constexpr int32_t END_OF_LEVEL_TYPE_DEFAULT = 0;  // standard
inline constexpr const char* ARE_ALL_GATES_BLUE = "AreAllGatesBlue";
inline constexpr bool ARE_ALL_GATES_BLUE_DEFAULT = false;
inline constexpr const char* TOUCH_SENSITIVITY = "TouchSensitivity";
inline constexpr int32_t TOUCH_SENSITIVITY_DEFAULT = 10;
inline constexpr const char* IS_CROSS_PROMO_ENABLED = "IsCrossPromoEnabled";
inline constexpr bool IS_CROSS_PROMO_ENABLED_DEFAULT = true;
inline constexpr const char* IS_IDLE_INCREMENT_ACTIVE = "IsIdleIncrementActive";
inline constexpr bool IS_IDLE_INCREMENT_ACTIVE_DEFAULT = true;
inline constexpr const char* SHOW_INTERSTITIALS_BEFORE_LEVEL_END_POPUP = "ShowInterstitialsBeforeLevelEndPopup";
inline constexpr bool SHOW_INTERSTITIALS_BEFORE_LEVEL_END_POPUP_DEFAULT = true;
inline constexpr const char* DELAY_NO_THANKS = "DelayNoThanks";
inline constexpr float DELAY_NO_THANKS_DEFAULT = 3.0f;  // seconds
inline constexpr const char* LEVEL_END_MULTIPLIER = "LevelEndMultiplier";
inline constexpr int32_t LEVEL_END_MULTIPLIER_DEFAULT = 3;
inline constexpr const char* RESTART_FROM_LEVEL = "RestartFromLevel";
inline constexpr int32_t RESTART_FROM_LEVEL_DEFAULT = 4;
inline constexpr const char* GAME_SPEED = "GameSpeed";
inline constexpr float GAME_SPEED_DEFAULT = 8.5f;

// -- read directly by their only reader --
inline constexpr const char* INTERSTITIAL_FREQUENCY = "InterstitialFrequency";  // AdsAPI, seconds
inline constexpr int32_t INTERSTITIAL_FREQUENCY_DEFAULT = 35;
inline constexpr const char* INTERSTITIAL_COOLDOWN = "InterstitialCooldown";    // AdsAPI, seconds
inline constexpr int32_t INTERSTITIAL_COOLDOWN_DEFAULT = 60;
inline constexpr const char* SHOW_INTERSTITIALS_AFTER_LEVEL = "ShowInterstitialsAfterLevel";  // AdsAPI
inline constexpr int32_t SHOW_INTERSTITIALS_AFTER_LEVEL_DEFAULT = 3;
inline constexpr const char* RATE_US_AFTER_FINISHING_LEVEL = "RateUsAfterFinishingLevel";  // RateUsPopupDisplayer
inline constexpr int32_t RATE_US_AFTER_FINISHING_LEVEL_DEFAULT = 1;
inline constexpr const char* CAN_FAIL_AT_LEVEL_END = "CanFailAtLevelEnd";  // ArrowThrower's failure check
inline constexpr bool CAN_FAIL_AT_LEVEL_END_DEFAULT = true;
inline constexpr const char* ROAD_KILL = "RoadKill";  // RoadKill (its RoadKillKey)
inline constexpr bool ROAD_KILL_DEFAULT = true;

// -- every key above, once --
inline constexpr std::array<const char*, 20> ALL = {
    IDLE_INCREMENT, ENEMY_HP, ENEMY_COINS, ARROW_FOLLOWER_CAMERA,
    END_OF_LEVEL_TYPE, ARE_ALL_GATES_BLUE, TOUCH_SENSITIVITY, IS_CROSS_PROMO_ENABLED,
    IS_IDLE_INCREMENT_ACTIVE, SHOW_INTERSTITIALS_BEFORE_LEVEL_END_POPUP, DELAY_NO_THANKS,
    LEVEL_END_MULTIPLIER, RESTART_FROM_LEVEL, GAME_SPEED,
    INTERSTITIAL_FREQUENCY, INTERSTITIAL_COOLDOWN, SHOW_INTERSTITIALS_AFTER_LEVEL,
    RATE_US_AFTER_FINISHING_LEVEL, CAN_FAIL_AT_LEVEL_END, ROAD_KILL,
};

}  // namespace quiver::RemoteKeys
