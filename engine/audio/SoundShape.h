#pragma once
// SoundShape: the few numbers that make one sound. Zero means "none" for every optional member,
// so a shape reads as what it has:
//
//   SoundShape{.Wave = Waveform::Square, .StartHz = 880, .EndHz = 1320, .Seconds = 0.09f,
//              .Decay = 0.08f, .Volume = 0.5f}
//
// Notes: with Steps > 1 the sound plays Steps notes in a row, each StepSeconds long, the k-th
// raised by Semitones[k] above the swept pitch (a short jingle from one shape).

#include <array>
#include <cstdint>

namespace quiver {

enum class Waveform : uint8_t { Sine, Square, Triangle, Saw, Noise };

struct SoundShape {
  Waveform Wave = Waveform::Sine;
  float StartHz = 440.0f;            // pitch at the start ...
  float EndHz = 0.0f;                // ... sliding (exponentially) to this by the end; 0: no slide
  float Seconds = 0.1f;              // the whole sound
  float Attack = 0.005f;             // seconds to full volume
  float Decay = 0.0f;                // seconds of the fade at the end; 0: the whole sound after the attack
  float Volume = 0.5f;               // peak, 0 to 1
  float Noise = 0.0f;                // share of white noise mixed into the wave, 0 to 1
  float VibratoHz = 0.0f;            // pitch wobble rate; 0: none
  float VibratoDepth = 0.0f;         // ... and depth, as a fraction of the pitch
  int32_t Steps = 1;                 // notes in a row (1 to 4)
  float StepSeconds = 0.0f;          // each note's length when Steps > 1
  std::array<float, 4> Semitones{};  // each note's rise above the swept pitch
};

// One note of a loop: a shape placed at a time, with its pitch moved by some semitones.
struct LoopNote {
  float At = 0.0f;         // seconds from the loop's start
  float Semitones = 0.0f;  // above the shape's pitch
  int32_t Shape = 0;       // index into the loop's shapes
};

}  // namespace quiver
