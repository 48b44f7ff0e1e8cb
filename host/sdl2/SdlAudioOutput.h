#pragma once
// SdlAudioOutput: the desktop's speaker. It opens SDL's default audio device (mono, 32-bit float,
// at the mixer's rate; SDL converts to what the device wants) in queue mode and, after each frame,
// tops the queue up from the World's mixer to about LEAD_SECONDS ahead. No audio thread touches
// the game: the mixer is pulled on the main loop like everything else, between frames.
//
//   SdlAudioOutput audio;                  // after SDL_Init; silent (with one log line) without a device
//   ... world.Frame(dt); audio.Pump(world, minimised);
//
// Paused (the window minimised), the device stops and nothing is pulled; the sound resumes where
// it stood.

#include <cstdint>
#include <vector>

namespace quiver {

class World;

class SdlAudioOutput {
 public:
  // How far ahead of the speaker the mixer runs: enough to ride out a slow frame, short enough
  // that an effect still lands with its event.
  static constexpr double LEAD_SECONDS = 0.06;

  SdlAudioOutput();
  ~SdlAudioOutput();
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  void Pump(World& world, bool paused);
  [[nodiscard]] bool IsOpen() const { return _device != 0; }

 private:
  uint32_t _device = 0;
  int _rate = 0;
  bool _paused = false;
  std::vector<float> _buffer;
};

}  // namespace quiver
