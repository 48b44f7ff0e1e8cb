#pragma once
// RemoteConfigAPI: the game's tuning from the publisher's remote configuration, each value with a
// built-in default so the game plays completely with an empty store.
//
// A static facade, one of the few globals of the game on purpose: enemies, gates, popups and the
// level flow in every scene read the same tuning. It reads the store it is attached to; the
// analytics service's start-up scene attaches the World's store (sdk::Services::RemotePtr()).
// Unattached, it reads an empty store: every value is its default. It shares ownership of the
// store, so a World going away never leaves it reading freed memory.
//
// Plain values are read anew on every call. The four JSON documents are mapped onto their records
// at their first read and then cached for the rest of the process (never refreshed): every reader
// gets the same record and only reads it. A document that is not valid JSON, or has a member of
// the wrong kind, gives the default record and one warning naming the key; members left out keep
// their defaults. Main loop only.
//
// Values that would break the economy or the run are refused: the key's default (for a document,
// the whole default record) and one warning a process naming the key and value. Refused are a
// TouchSensitivity below 1, a DelayNoThanks outside 0 to 60 s, a LevelEndMultiplier below 1, a
// GameSpeed not above 0, above 1000 or not finite, hit points below 1, and coins, income
// increments or prices below 0. (RestartFromLevel is brought into range by the level arithmetic;
// an EndOfLevelType out of range plays the standard end.) A text a getter cannot read at all is
// the default without a word, as the store's getters have it.
//
//   float speed = RemoteConfigAPI::GAME_SPEED();
//   const EnemyHPConfig& hp = RemoteConfigAPI::ENEMY_HP();

#include <cstdint>
#include <memory>

#include "game/base/GameEnums.h"
#include "game/services/EnemyCoinConfig.h"
#include "game/services/EnemyHPConfig.h"
#include "game/services/FollowerCameraSettings.h"
#include "game/services/IdleIncrementConfig.h"
#include "game/base/RemoteConfigKeys.h"
#include "sdk/remote/RemoteStore.h"

namespace quiver {

class RemoteConfigAPI {
 public:
  RemoteConfigAPI() = delete;

  // -- the store --
  // Reads from store from now on, and has it name any key it holds that the game never reads
  // (RemoteKeys::ALL lists those it does). The cached documents stay as they are.
  static void Attach(std::shared_ptr<const sdk::RemoteStore> store);
  // The attached store, or an empty one. For the six keys read directly by their only reader.
  [[nodiscard]] static const sdk::RemoteStore& Store();
  // Tests only: detaches the store and empties the four caches.
  static void ResetForTests();

  // -- JSON documents (cached) --
  [[nodiscard]] static const IdleIncrementConfig& IDLE_INCREMENT();
  [[nodiscard]] static const EnemyHPConfig& ENEMY_HP();
  [[nodiscard]] static const EnemyCoinConfig& ENEMY_COINS();
  // The follow camera's placement. The first call fixes the record for the process; when it came
  // from the store and rawLevel plays authored level 6, 7 or 12, its distance is at least 3.
  [[nodiscard]] static const FollowerCameraSettings& ArrowFollowerCameraSettings(int32_t rawLevel);

  // -- plain values --
  static constexpr float MAX_GAME_SPEED = 1000.0f;          // units a second
  static constexpr float MAX_DELAY_NO_THANKS = 60.0f;       // seconds
  [[nodiscard]] static EndOfLevelType END_OF_LEVEL_TYPE();  // 0, 1 or 2; anything else is standard
  [[nodiscard]] static bool ARE_ALL_GATES_BLUE();
  [[nodiscard]] static float TOUCH_SENSITIVITY();  // stored as an integer
  [[nodiscard]] static bool IS_CROSS_PROMO_ENABLED();
  [[nodiscard]] static bool IS_IDLE_INCREMENT_ACTIVE();
  [[nodiscard]] static bool SHOW_INTERSTITIALS_BEFORE_LEVEL_END_POPUP();
  [[nodiscard]] static float DELAY_NO_THANKS();
  [[nodiscard]] static int32_t LEVEL_END_MULTIPLIER();
  // As stored; level arithmetic brings it into 1 to MAX_LEVELS (ClampRestartFromLevel).
  [[nodiscard]] static int32_t RESTART_FROM_LEVEL();
  [[nodiscard]] static float GAME_SPEED();

  // -- default builders: a new record on every call --
  [[nodiscard]] static IdleIncrementConfig defaultIdleIncrementConfig() { return {}; }
  [[nodiscard]] static EnemyHPConfig defaultEnemyHPConfig() { return {}; }
  [[nodiscard]] static EnemyCoinConfig defaultEnemyCoinConfig() { return {}; }
  // The same values for every level.
  [[nodiscard]] static FollowerCameraSettings defaultArrowFollowerCameraSettings(int32_t /*rawLevel*/) { return {}; }
};

}  // namespace quiver
