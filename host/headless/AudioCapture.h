#pragma once
// AudioCapture: the headless host's ear. After each frame it pulls exactly one frame's worth of
// the World's mixed sound (the step times the sample rate, carrying the fraction over), so the
// recording keeps time with the game: a sound started in the frame at game time t begins at t in
// the file (counted from Start).
//
//   AudioCapture capture(world);
//   capture.Start();                      // from now on the pulled sound is kept
//   host.RunFrame(); capture.AfterFrame(host.Step());
//   capture.WriteWav("level.wav");
//
// Before Start the sound is pulled and dropped, as a device would play it to nobody. With no
// AudioSystem in the World it records nothing.
//
// All in this header: the headless runner (a part of the game's library) uses it, and the host's
// library comes before the game's on some link lines.

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavFile.h"
#include "engine/scene/World.h"

namespace quiver {

class AudioCapture {
 public:
  explicit AudioCapture(World& world) : _world(world) {}

  void Start() { _recording = true; }
  [[nodiscard]] bool Recording() const { return _recording; }
  void AfterFrame(float step) {
    auto* audio = _world.FindSystem<AudioSystem>();
    if (!audio) return;
    Mixer& mixer = audio->GetMixer();
    _owed += static_cast<double>(step) * mixer.SampleRate();
    const auto frames = static_cast<int>(std::floor(_owed));
    if (frames <= 0) return;
    _owed -= frames;
    std::vector<float>& into = _recording ? _samples : _scratch;
    const size_t at = _recording ? _samples.size() : 0;
    into.resize(at + static_cast<size_t>(frames));
    mixer.Render(into.data() + at, frames);
  }

  [[nodiscard]] const std::vector<float>& Samples() const { return _samples; }
  [[nodiscard]] int SampleRate() const {
    auto* audio = _world.FindSystem<AudioSystem>();
    return audio ? audio->GetMixer().SampleRate() : Mixer::DEFAULT_SAMPLE_RATE;
  }
  // A 16-bit mono WAV of what was kept. False when the file cannot be written.
  bool WriteWav(const std::string& path) const { return WriteWav16(path, _samples, SampleRate()); }

 private:
  World& _world;
  std::vector<float> _samples;
  std::vector<float> _scratch;
  double _owed = 0.0;  // samples due but not yet pulled (the fraction of a sample)
  bool _recording = false;
};

}  // namespace quiver
