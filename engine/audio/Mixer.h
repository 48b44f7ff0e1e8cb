#pragma once
// Mixer: the sounds of a game by id, the voices playing them, and the one mono stream a host pulls.
//
//   Mixer mixer;                                  // 22050 samples a second
//   SoundId blip = mixer.AddSound(shape);         // made on the first Render (or Prepare)
//   SoundId song = mixer.AddLoop(shapes, notes, 8.0f);
//   mixer.PlayLoop(song, AudioBus::Music, 0.4f);
//   mixer.Play(blip);                             // starts at the next Render
//   mixer.Render(buffer, 735);                    // after a frame: the next 1/30 s of sound
//
// Two buses, effects and music, each switched on or off (settings): an effect played while its
// bus is off is dropped; a loop on a bus that is off keeps its place silently, so switching music
// back on resumes the song where it would be.
//
// A sound asked for twice before the next Render starts once (a swarm strikes an enemy with many
// arrows in one frame). At most MAX_VOICES play at once; a new effect then replaces the oldest.
// Main loop only: nothing is locked.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/SoundShape.h"

namespace quiver {

using SoundId = int32_t;
enum class AudioBus : uint8_t { Effects, Music };

class Mixer {
 public:
  static constexpr int DEFAULT_SAMPLE_RATE = 22050;
  static constexpr size_t MAX_VOICES = 16;

  explicit Mixer(int sampleRate = DEFAULT_SAMPLE_RATE) : _sampleRate(sampleRate) {}

  // -- the sounds --
  SoundId AddSound(const SoundShape& shape);
  SoundId AddLoop(std::vector<SoundShape> shapes, std::vector<LoopNote> notes, float seconds);
  // Makes every sound not made yet (Render does it too).
  void Prepare();
  [[nodiscard]] size_t SoundCount() const { return _sounds.size(); }
  // The samples of a sound (made first if need be); empty for an unknown id.
  [[nodiscard]] const std::vector<float>& Samples(SoundId id);

  // -- playing --
  void Play(SoundId id, float gain = 1.0f);
  void PlayLoop(SoundId id, AudioBus bus, float gain = 1.0f);
  void StopAll();
  void SetBusOn(AudioBus bus, bool on);
  [[nodiscard]] bool IsBusOn(AudioBus bus) const { return _busOn[static_cast<size_t>(bus)]; }
  [[nodiscard]] size_t PlayingVoices() const { return _voices.size(); }

  // -- the stream --
  // Writes the next `frames` samples (-1 to 1) and moves every voice on by as many.
  void Render(float* out, int frames);
  [[nodiscard]] int SampleRate() const { return _sampleRate; }
  // Samples rendered so far.
  [[nodiscard]] int64_t RenderedFrames() const { return _rendered; }

 private:
  struct Sound {
    std::vector<SoundShape> Shapes;
    std::vector<LoopNote> Notes;  // empty: one shape, played once
    float LoopSeconds = 0.0f;
    std::vector<float> Samples;
    bool Made = false;
  };
  struct Voice {
    SoundId Id = 0;
    size_t Position = 0;
    float Gain = 1.0f;
    AudioBus Bus = AudioBus::Effects;
    bool Loop = false;
  };

  [[nodiscard]] bool Known(SoundId id) const { return id >= 0 && static_cast<size_t>(id) < _sounds.size(); }
  void Make(Sound& sound) const;

  int _sampleRate;
  std::vector<Sound> _sounds;
  std::vector<Voice> _voices;  // oldest first
  bool _busOn[2] = {true, true};
  int64_t _rendered = 0;
};

}  // namespace quiver
