#pragma once
// The game's sounds: each effect a SoundShape of a few numbers, the music a short loop of notes.
//
//   AddGameSounds(mixer);                       // once: ids follow GameSound's order
//   mixer.Play(SoundIdOf(GameSound::BlueGate));

#include <cstdint>

#include "engine/audio/Mixer.h"

namespace quiver {

enum class GameSound : int32_t {
  BlueGate,            // the swarm passes a growing gate (+, x)
  RedGate,             // ... a shrinking one (-, ÷)
  EnemyStruck,         // arrows strike an enemy
  EnemyKilled,         // an enemy goes down
  Coins,               // an enemy pays its coins
  Throw,               // the swarm is thrown at the bosses
  LastBossDown,        // the last boss falls; the bonus run's end too (the level is won)
  LevelLost,           // the level is lost
  ButtonTap,           // any button of the interface
  Popup,               // a popup opens
  MultiplierPlatform,  // the bonus row reaches a multiplier platform
  Music,               // the loop under everything
  Count
};

[[nodiscard]] constexpr SoundId SoundIdOf(GameSound sound) { return static_cast<SoundId>(sound); }
[[nodiscard]] const char* GameSoundName(GameSound sound);

// Adds every sound to an empty mixer, in GameSound's order. A mixer that already has sounds is
// left as it is (false).
bool AddGameSounds(Mixer& mixer);

// How loud the music plays under the effects.
inline constexpr float MUSIC_GAIN = 0.35f;

}  // namespace quiver
