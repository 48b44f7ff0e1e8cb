#pragma once
// WebAudioOutput: the page's speaker, through the browser's Web Audio. After each frame the
// World's mixer is pulled for what keeps the page's schedule LEAD_SECONDS ahead of the audio
// clock, and that block is scheduled as one buffer right after the last: a gapless stream made
// on the main loop, with no audio thread touching the game.
//
// Browsers only let a page make sound after a touch, a click or a key: the audio context is made
// (or resumed) on the first one. Until then the mixer is pulled and dropped at the game's pace, so
// the music is where it would be and no effect waits to burst out at the first touch. When the page
// is hidden the context is suspended (the game pauses too); it resumes when the page shows again.
//
// window.quiverAudio.state tells the page what the sound is doing: "waiting" (for the first
// touch), "running", "suspended" or "unavailable".

#include <vector>

namespace quiver {

class World;

class WebAudioOutput {
 public:
  static constexpr double LEAD_SECONDS = 0.1;

  // Installs the page's side (the first-touch and visibility listeners). Once.
  void Install();
  // After each frame; dt: the real seconds the frame covered.
  void Pump(World& world, float dt);

 private:
  std::vector<float> _buffer;
  double _owed = 0.0;  // samples due while no sound plays yet
  // Set by the page while its audio context runs: until the first touch (and while hidden) a frame
  // needs no call into the page to learn that no sound can play.
  int _running = 0;
};

}  // namespace quiver
