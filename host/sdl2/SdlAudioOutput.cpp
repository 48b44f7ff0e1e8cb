/*
 * Plays the World's mixer through an SDL audio device by keeping a short queue of samples filled.
 * The constructor opens and starts the device, and Pump then has to be called regularly, or the
 * queue runs dry. A _device of 0 means there is no sound, and the other methods then do nothing.
 */
#include "host/sdl2/SdlAudioOutput.h"

#include <SDL.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace quiver {

SdlAudioOutput::SdlAudioOutput() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning("Desktop: no sound (SDL cannot start its audio: ", SDL_GetError(), ")");
    return;
  }
  SDL_AudioSpec want{};
  want.freq = Mixer::DEFAULT_SAMPLE_RATE;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = nullptr;  // queue mode: the main loop feeds the device
  SDL_AudioSpec have{};
  // The last 0 allows no changes to the format, so SDL converts if the hardware differs and
  // want.freq is the true rate.
  _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (_device == 0) {
    Log::Warning("Desktop: no sound (no audio device: ", SDL_GetError(), ")");
    // Undone here because the destructor returns early when _device is 0.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  _rate = want.freq;
  // SDL opens devices paused.
  SDL_PauseAudioDevice(_device, 0);
}

SdlAudioOutput::~SdlAudioOutput() {
  if (_device == 0) return;
  SDL_CloseAudioDevice(_device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Pump(World& world, bool paused) {
  if (_device == 0) return;
  if (paused != _paused) {
    _paused = paused;
    SDL_PauseAudioDevice(_device, paused ? 1 : 0);
  }
  if (paused) return;
  auto* audio = world.FindSystem<AudioSystem>();
  if (!audio) return;
  // The size is in bytes; with one channel, each float is one frame. At a rate of 48000 the target
  // is 2880, so with 2000 queued, 880 are rendered.
  const auto queued = static_cast<int>(SDL_GetQueuedAudioSize(_device) / sizeof(float));
  const auto target = static_cast<int>(LEAD_SECONDS * _rate);
  if (queued >= target) return;
  const int frames = target - queued;
  _buffer.resize(static_cast<size_t>(frames));
  audio->GetMixer().Render(_buffer.data(), frames);
  SDL_QueueAudio(_device, _buffer.data(), static_cast<Uint32>(_buffer.size() * sizeof(float)));
}

}  // namespace quiver
