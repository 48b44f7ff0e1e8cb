/*
 * Turns sound shapes into sample buffers. Synthesize sizes a buffer for one shape, SynthesizeLoop
 * sizes one for the whole loop, and both let AddShape work out pitch, phase, wave and envelope for
 * each sample. AddShape adds to the buffer instead of overwriting it, so overlapping notes sum.
 * Each call builds its own noise source from the seed it is given, which keeps the result
 * repeatable.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/NoiseSource.h"

namespace quiver {
namespace {

constexpr float TWO_PI = 6.28318530718f;

// Phase is a fraction of one cycle, from 0 up to 1, not an angle.
float Wave(Waveform wave, float phase, NoiseSource& noise) {
  switch (wave) {
    case Waveform::Sine:
      return std::sin(TWO_PI * phase);
    case Waveform::Square:
      return phase < 0.5f ? 0.8f : -0.8f;  // a little softer than a sine's peak
    case Waveform::Triangle:
      return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
    case Waveform::Saw:
      return (2.0f * phase - 1.0f) * 0.8f;
    case Waveform::Noise:
      return noise.Next();
  }
  return 0.0f;
}

// Volume at time t of a sound `length` long: a linear rise over the attack, a hold, and a
// squared fall over the decay (or over everything after the attack), ending at zero.
float Envelope(const SoundShape& shape, float t, float length) {
  // The minimum avoids a division by zero and keeps a short ramp, about 11 samples at 22050 a
  // second, where an instant start would click.
  const float attack = std::max(shape.Attack, 0.0005f);
  if (t < attack) return t / attack;
  // Capped so that the fall cannot begin before the attack ends. For a 0.1 s sound with a 0.08 s
  // decay the fall starts at 0.02 s; at 0.06 s half of it is left, so the volume is 0.25.
  const float decay = shape.Decay > 0.0f ? std::min(shape.Decay, length - attack) : length - attack;
  const float fallStart = length - decay;
  if (t < fallStart || decay <= 0.0f) return 1.0f;
  const float left = std::clamp((length - t) / decay, 0.0f, 1.0f);
  return left * left;
}

// Adds the shape into out from sample `start` on, `semitones` higher, wrapping past the end when
// wrap is set (loops) and stopping there otherwise.
void AddShape(const SoundShape& shape, float semitones, int sampleRate, size_t start, bool wrap,
              std::vector<float>& out, uint32_t seed) {
  NoiseSource noise(seed);
  const int32_t steps = std::clamp(shape.Steps, 1, 4);
  const float length = std::max(shape.Seconds, 0.001f);
  const auto count = static_cast<size_t>(length * static_cast<float>(sampleRate));
  const float rate = static_cast<float>(sampleRate);
  const float transpose = std::exp2(semitones / 12.0f);
  const float endHz = shape.EndHz > 0.0f ? shape.EndHz : shape.StartHz;
  const float noiseShare = std::clamp(shape.Noise, 0.0f, 1.0f);
  float phase = 0.0f;
  for (size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / rate;
    const float along = t / length;
    // Equal times give equal pitch ratios: a slide from 440 to 880 Hz passes 622 Hz halfway, not
    // 660.
    float hz = shape.StartHz * std::pow(endHz / std::max(shape.StartHz, 1.0f), along) * transpose;
    if (steps > 1 && shape.StepSeconds > 0.0f) {
      // Time beyond the last step stays on the last note: with 3 steps of 0.1 s, t = 0.35 still
      // gives step 2.
      const auto step = std::min(static_cast<int32_t>(t / shape.StepSeconds), steps - 1);
      hz *= std::exp2(shape.Semitones[static_cast<size_t>(step)] / 12.0f);
    }
    if (shape.VibratoHz > 0.0f) hz *= 1.0f + shape.VibratoDepth * std::sin(TWO_PI * shape.VibratoHz * t);
    // Phase is accumulated because the pitch changes along the way; computing it from t times the
    // current pitch would make the wave jump. At 22050 samples a second, 441 Hz adds 0.02 per
    // sample.
    phase += hz / rate;
    phase -= std::floor(phase);
    float value = Wave(shape.Wave, phase, noise);
    if (noiseShare > 0.0f) value = value * (1.0f - noiseShare) + noise.Next() * noiseShare;
    size_t at = start + i;
    if (at >= out.size()) {
      if (!wrap || out.empty()) break;
      at %= out.size();
    }
    out[at] += value * Envelope(shape, t, length) * shape.Volume;
  }
}

}  // namespace

std::vector<float> Synthesize(const SoundShape& shape, int sampleRate) {
  // The same length formula as in AddShape, so the shape fills the buffer exactly.
  const auto count = static_cast<size_t>(std::max(shape.Seconds, 0.001f) * static_cast<float>(sampleRate));
  std::vector<float> out(count, 0.0f);
  AddShape(shape, 0.0f, sampleRate, 0, false, out, 0x9E3779B9u);
  return out;
}

std::vector<float> SynthesizeLoop(const std::vector<SoundShape>& shapes, const std::vector<LoopNote>& notes,
                                  float seconds, int sampleRate) {
  // The minimum length keeps the buffer from being empty at ordinary sample rates; the remainder
  // by its size below depends on that.
  std::vector<float> out(static_cast<size_t>(std::max(seconds, 0.01f) * static_cast<float>(sampleRate)), 0.0f);
  uint32_t seed = 0x2545F491u;
  for (const LoopNote& note : notes) {
    if (note.Shape < 0 || static_cast<size_t>(note.Shape) >= shapes.size()) continue;
    const auto start = static_cast<size_t>(std::max(note.At, 0.0f) * static_cast<float>(sampleRate)) % out.size();
    AddShape(shapes[static_cast<size_t>(note.Shape)], note.Semitones, sampleRate, start, true, out, seed);
    // A new seed for each note, so repeated noise hits do not sound identical. Unsigned arithmetic
    // wraps, so the sequence is the same on every host.
    seed = seed * 1664525u + 1013904223u;
  }
  return out;
}

}  // namespace quiver
