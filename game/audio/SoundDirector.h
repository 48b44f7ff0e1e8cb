#pragma once
// SoundDirector: plays the game's sounds at the moments of the game's events. On a node of "Main";
// it hears each level through the level loader's OnLevelLoaded.
//
//   sound       what raises it
//   BlueGate    the spawner counts a crossing of a + or x gate (OnGatePassed)
//   RedGate     ... of a - or ÷ gate
//   EnemyStruck an arrow strikes an enemy (Arrow::OnHitEnemy; one sound per STRIKE_SPACING seconds)
//   EnemyKilled an enemy runs out of hit points (Enemy::OnOutOfHitPoints)
//   Coins       an enemy that pays dies (one per STRIKE_SPACING seconds)
//   Throw       the standard end throws the swarm (ArrowThrower::OnThrown)
//   LastBossDown the last boss of the standard end dies; the level won, if no boss fell before
//   LevelLost   Gameplay::OnLevelFailed
//   ButtonTap   any button of "Main" or of the level (UiButton::OnClick)
//   Popup       a popup opens (SimplePopupRenderer::OnShown)
//   MultiplierPlatform  a platform of the bonus row is reached (MultiplierPlatform::OnHit)
// The music loop starts with "Main" and plays on the music bus for the whole run.
//
// Level data: LevelLoader (the loader of "Main"). Without an AudioSystem in the World (tests that
// build scenes by hand) it stays silent but still keeps its cues.
//
// Steps:
//   Awake()  adds the game's sounds to the mixer (once per World), subscribes to the loader
//   Start()  the buttons of "Main", the music

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "game/audio/GameSounds.h"
#include "game/base/GameEnums.h"

namespace quiver {

class Enemy;
class EnemyHealth;
class Gameplay;
class LevelLoader;
class Mixer;
class Node;

class SoundDirector : public Component {
 public:
  // -- level data --
  quiver::LevelLoader* LevelLoader = nullptr;

  // Frequent sounds (strikes, coins) start at most once in this many seconds.
  static constexpr double STRIKE_SPACING = 0.06;

  // One sound played: what and when, in game seconds since the level loaded (before any level:
  // since the World started).
  struct Cue {
    GameSound Sound = GameSound::ButtonTap;
    double Time = 0.0;
  };
  // The cues since the current level loaded.
  [[nodiscard]] const std::vector<Cue>& Cues() const { return _cues; }

  // -- steps --
  void Awake() override;
  void Start() override;

 private:
  void HandleLevelLoaded(int32_t rawLevel, Gameplay& gameplay);
  void HandleGatePassed(PassThroughBonus bonus);
  void HandleEnemyStruck();
  void HandleEnemyKilled(Enemy& enemy, EnemyHealth& health);
  void HandleLevelFinished();
  void HandleLevelFailed(LevelFailReason reason, int32_t arrows);
  void ListenToButtons(Node& root);
  void Play(GameSound sound);
  [[nodiscard]] double Now() const;

  Mixer* _mixer = nullptr;
  std::vector<Cue> _cues;
  double _levelLoadedAt = 0.0;
  double _lastStruck = -1.0;
  double _lastCoins = -1.0;
  int32_t _bossesStanding = 0;
  bool _wonSounded = false;
};

}  // namespace quiver
