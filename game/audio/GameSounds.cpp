/*
 * Describes the game's sounds as synthesis settings and registers them in a mixer so that each
 * sound's id equals its GameSound value. The effects come from a constant table whose order is
 * checked while compiling. The music is built at registration as a list of timed notes, each
 * naming one of three instrument shapes, and it goes in after the effects.
 */
#include "game/audio/GameSounds.h"

#include <array>
#include <vector>

namespace quiver {
namespace {

// One effect. Sound serves only the order check below; the look-ups and the mixer go by the row's
// position.
struct Named {
  GameSound Sound;
  const char* Name;
  SoundShape Shape;
};

// Short and bright for what happens often (strikes, coins), fuller for the moments that close a
// level. Pitches sit where a phone's speaker carries them (above some 200 Hz), save the kill's thump.
constexpr std::array<Named, static_cast<size_t>(GameSound::Music)> EFFECTS{{
    {GameSound::BlueGate,
     "blue_gate",
     {.Wave = Waveform::Triangle,
      .StartHz = 660.0f,
      .EndHz = 880.0f,
      .Seconds = 0.16f,
      .Decay = 0.08f,
      .Volume = 0.55f,
      .Steps = 2,
      .StepSeconds = 0.07f,
      .Semitones = {0.0f, 7.0f, 0.0f, 0.0f}}},
    {GameSound::RedGate,
     "red_gate",
     {.Wave = Waveform::Saw, .StartHz = 392.0f, .EndHz = 196.0f, .Seconds = 0.2f, .Decay = 0.1f, .Volume = 0.4f}},
    {GameSound::EnemyStruck,
     "enemy_struck",
     {.Wave = Waveform::Square, .StartHz = 300.0f, .EndHz = 140.0f, .Seconds = 0.05f, .Volume = 0.22f, .Noise = 0.5f}},
    {GameSound::EnemyKilled,
     "enemy_killed",
     {.Wave = Waveform::Square, .StartHz = 180.0f, .EndHz = 45.0f, .Seconds = 0.22f, .Volume = 0.5f, .Noise = 0.55f}},
    {GameSound::Coins,
     "coins",
     {.Wave = Waveform::Square,
      .StartHz = 1318.5f,
      .Seconds = 0.14f,
      .Decay = 0.08f,
      .Volume = 0.2f,
      .Steps = 2,
      .StepSeconds = 0.05f,
      .Semitones = {0.0f, 5.0f, 0.0f, 0.0f}}},
    {GameSound::Throw,
     "throw",
     {.Wave = Waveform::Noise, .Seconds = 0.4f, .Attack = 0.12f, .Decay = 0.26f, .Volume = 0.35f}},
    {GameSound::LastBossDown,
     "last_boss_down",
     {.Wave = Waveform::Triangle,
      .StartHz = 523.25f,
      .Seconds = 0.62f,
      .Decay = 0.2f,
      .Volume = 0.55f,
      .VibratoHz = 6.0f,
      .VibratoDepth = 0.006f,
      .Steps = 4,
      .StepSeconds = 0.11f,
      .Semitones = {0.0f, 4.0f, 7.0f, 12.0f}}},
    {GameSound::LevelLost,
     "level_lost",
     {.Wave = Waveform::Triangle,
      .StartHz = 392.0f,
      .EndHz = 370.0f,
      .Seconds = 0.72f,
      .Decay = 0.3f,
      .Volume = 0.5f,
      .VibratoHz = 5.0f,
      .VibratoDepth = 0.012f,
      .Steps = 4,
      .StepSeconds = 0.15f,
      .Semitones = {0.0f, -2.0f, -4.0f, -8.0f}}},
    {GameSound::ButtonTap,
     "button_tap",
     {.Wave = Waveform::Sine, .StartHz = 1000.0f, .EndHz = 700.0f, .Seconds = 0.045f, .Volume = 0.4f}},
    {GameSound::Popup,
     "popup",
     {.Wave = Waveform::Sine, .StartHz = 520.0f, .EndHz = 1040.0f, .Seconds = 0.14f, .Decay = 0.06f, .Volume = 0.35f}},
    {GameSound::MultiplierPlatform,
     "multiplier_platform",
     {.Wave = Waveform::Square,
      .StartHz = 880.0f,
      .Seconds = 0.12f,
      .Decay = 0.05f,
      .Volume = 0.22f,
      .Steps = 2,
      .StepSeconds = 0.05f,
      .Semitones = {0.0f, 12.0f, 0.0f, 0.0f}}},
}};

// The array's size is the number of enumerators before Music. A forgotten row leaves a zeroed one
// at the end, whose Sound is 0 (BlueGate) and not its index, so this check fails for it too.
constexpr bool InGameSoundOrder() {
  for (size_t i = 0; i < EFFECTS.size(); ++i) {
    if (static_cast<size_t>(EFFECTS[i].Sound) != i) return false;
  }
  return true;
}
static_assert(InGameSoundOrder(), "the effects table must list the sounds in GameSound's order (their ids)");

// The music: four bars of four beats at 120 beats a minute (8 s), C, A minor, F, G. A soft bass on
// every beat, the chord's notes climbing in eighths above it, a faint tick on the off-beats.
constexpr float BEAT = 0.5f;
// A fifth chord would start at 8 s, the very end of the loop, so this length must grow with
// CHORD_ROOTS.
constexpr float LOOP_SECONDS = 16 * BEAT;
// In semitones: -3 is the A below C, -7 the F and -5 the G. CHORD_MINOR runs parallel to it, one
// entry a bar.
constexpr std::array<float, 4> CHORD_ROOTS{0.0f, -3.0f, -7.0f, -5.0f};  // from C
constexpr std::array<bool, 4> CHORD_MINOR{false, true, false, false};

// Indices into the list MusicShapes returns, so the two must keep the same order.
enum MusicShape : int32_t { BASS, ARP, TICK };

// Bass and arpeggio are both tuned to a C, two octaves apart (130.81 Hz and 523.25 Hz), so one
// root offset moves both to the same chord.
std::vector<SoundShape> MusicShapes() {
  return {
      {.Wave = Waveform::Triangle, .StartHz = 130.81f, .Seconds = 0.42f, .Attack = 0.01f, .Volume = 0.5f},
      {.Wave = Waveform::Sine, .StartHz = 523.25f, .Seconds = 0.22f, .Attack = 0.01f, .Volume = 0.16f},
      {.Wave = Waveform::Noise, .Seconds = 0.03f, .Attack = 0.001f, .Volume = 0.06f},
  };
}

// Gives 16 notes a bar, 64 in all. They are not sorted by time: a bar's basses and ticks come
// before its arpeggio.
std::vector<LoopNote> MusicNotes() {
  std::vector<LoopNote> notes;
  for (size_t bar = 0; bar < CHORD_ROOTS.size(); ++bar) {
    const float root = CHORD_ROOTS[bar];
    // Root, third, fifth and octave; the third alone tells minor (3 semitones) from major (4).
    const std::array<float, 4> arp{0.0f, CHORD_MINOR[bar] ? 3.0f : 4.0f, 7.0f, 12.0f};
    const float barStart = static_cast<float>(bar) * 4.0f * BEAT;
    for (int beat = 0; beat < 4; ++beat) {
      // Bar 2, beat 3 falls at 4.0 + 1.5 = 5.5 s, and its tick at 5.75 s.
      const float at = barStart + static_cast<float>(beat) * BEAT;
      notes.push_back({at, root, BASS});
      // The tick keeps offset 0 under every chord: its shape is noise with no pitch set.
      notes.push_back({at + BEAT * 0.5f, 0.0f, TICK});
    }
    for (int eighth = 0; eighth < 8; ++eighth) {
      // Steps run 0 1 2 3 3 2 1 0, so the top note sounds twice. In the A minor bar the offsets
      // are -3, 0, 4, 9, 9, 4, 0, -3.
      const size_t step = static_cast<size_t>(eighth < 4 ? eighth : 7 - eighth);  // up, then down
      notes.push_back({barStart + static_cast<float>(eighth) * BEAT * 0.5f, root + arp[step], ARP});
    }
  }
  return notes;
}

}  // namespace

// Music has no row in the table, so it is answered first. Count and negative values (huge once
// cast to size_t) fail the range check and give "unknown".
const char* GameSoundName(GameSound sound) {
  if (sound == GameSound::Music) return "music";
  const auto index = static_cast<size_t>(sound);
  return index < EFFECTS.size() ? EFFECTS[index].Name : "unknown";
}

bool AddGameSounds(Mixer& mixer) {
  // Sounds already present would shift the ids, and SoundIdOf would then point at the wrong ones.
  if (mixer.SoundCount() != 0) return false;
  for (const Named& effect : EFFECTS) mixer.AddSound(effect.Shape);
  // Added last: the 11 effects take ids 0 to 10, which leaves 11, the value of Music.
  mixer.AddLoop(MusicShapes(), MusicNotes(), LOOP_SECONDS);
  return true;
}

}  // namespace quiver
