/*
 * Mixes the playing voices into one mono stream. A sound is stored as its shapes and notes and
 * synthesised once, when Render, Prepare or Samples first needs it; a voice holds just a sound id,
 * a read position and its settings. Play and PlayLoop add voices, and Render sums their next
 * samples and drops the finished effects. Ids are indexes into a sound list that never shrinks, so
 * a known id stays valid.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <utility>

#include "engine/audio/Synth.h"

namespace quiver {

namespace {
// Headroom for a few sounds at once; the sum is then held within -1 to 1.
constexpr float MASTER_GAIN = 0.8f;
const std::vector<float> NO_SAMPLES;
}  // namespace

SoundId Mixer::AddSound(const SoundShape& shape) {
  _sounds.push_back(Sound{{shape}, {}, 0.0f, {}, false});
  return static_cast<SoundId>(_sounds.size() - 1);
}

SoundId Mixer::AddLoop(std::vector<SoundShape> shapes, std::vector<LoopNote> notes, float seconds) {
  _sounds.push_back(Sound{std::move(shapes), std::move(notes), seconds, {}, false});
  return static_cast<SoundId>(_sounds.size() - 1);
}

void Mixer::Make(Sound& sound) const {
  // The flag, not the sample count, marks the work as done, so a sound that came out empty is not
  // made again.
  if (sound.Made) return;
  sound.Samples = sound.Notes.empty() ? Synthesize(sound.Shapes.front(), _sampleRate)
                                      : SynthesizeLoop(sound.Shapes, sound.Notes, sound.LoopSeconds, _sampleRate);
  sound.Made = true;
}

void Mixer::Prepare() {
  for (Sound& sound : _sounds) Make(sound);
}

// The reference points into the sound list: adding a sound may move the list and leave it
// dangling.
const std::vector<float>& Mixer::Samples(SoundId id) {
  if (!Known(id)) return NO_SAMPLES;
  Sound& sound = _sounds[static_cast<size_t>(id)];
  Make(sound);
  return sound.Samples;
}

void Mixer::Play(SoundId id, float gain) {
  if (!Known(id) || !IsBusOn(AudioBus::Effects)) return;
  for (const Voice& voice : _voices) {
    // Position 0 means no Render has reached the voice yet. The second request is dropped along
    // with its gain.
    if (voice.Id == id && voice.Position == 0 && !voice.Loop) return;  // already starting
  }
  if (_voices.size() >= MAX_VOICES) {
    // Voices are appended in order, so the first one that is not a loop is the oldest effect. If
    // loops fill the list, the new effect is dropped.
    const auto oldest = std::find_if(_voices.begin(), _voices.end(), [](const Voice& v) { return !v.Loop; });
    if (oldest == _voices.end()) return;
    _voices.erase(oldest);
  }
  _voices.push_back(Voice{id, 0, gain, AudioBus::Effects, false});
}

void Mixer::PlayLoop(SoundId id, AudioBus bus, float gain) {
  if (!Known(id)) return;
  for (const Voice& voice : _voices) {
    if (voice.Id == id && voice.Loop) return;  // one copy of a song
  }
  _voices.push_back(Voice{id, 0, gain, bus, true});
}

void Mixer::StopAll() { _voices.clear(); }

void Mixer::SetBusOn(AudioBus bus, bool on) {
  _busOn[static_cast<size_t>(bus)] = on;
  if (on) return;
  // Effects are short: switched off, they stop at once. Loops keep their place.
  std::erase_if(_voices, [bus](const Voice& v) { return v.Bus == bus && !v.Loop; });
}

void Mixer::Render(float* out, int frames) {
  if (frames <= 0) return;
  // Must run before the voices are read, as a sound added since the last Render has no samples
  // yet.
  Prepare();
  const auto count = static_cast<size_t>(frames);
  std::fill(out, out + count, 0.0f);
  for (Voice& voice : _voices) {
    const std::vector<float>& samples = _sounds[static_cast<size_t>(voice.Id)].Samples;
    if (samples.empty()) {
      voice.Position = SIZE_MAX;
      continue;
    }
    const bool audible = IsBusOn(voice.Bus);
    const float gain = voice.Gain * MASTER_GAIN;
    for (size_t i = 0; i < count; ++i) {
      // Checked before every read, so a loop shorter than the buffer wraps as often as needed: 300
      // samples fill 735 frames in two full passes and 135 more.
      if (voice.Position >= samples.size()) {
        if (!voice.Loop) break;
        voice.Position = 0;
      }
      if (audible) out[i] += samples[voice.Position] * gain;
      ++voice.Position;
    }
  }
  std::erase_if(_voices, [this](const Voice& v) {
    return !v.Loop && v.Position >= _sounds[static_cast<size_t>(v.Id)].Samples.size();
  });
  // Clamped once, after all voices are in: two samples of 1.0 sum to 1.6 after the gain and come
  // out as 1.
  for (size_t i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  _rendered += frames;
}

}  // namespace quiver
