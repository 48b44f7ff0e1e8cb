#include "host/web/WebAudioOutput.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/scene/World.h"

// [SECTION] the page

// clang-format off
EM_JS(void, quiver_audio_install, (int rate, int* running), {
  const a = (window.quiverAudio = {ctx : null, next : 0, rate : rate, state : "waiting"});
  // The game's flag follows the context's state, so a frame asks the page nothing while no sound plays.
  const follow = () => {
    a.state = a.ctx.state;
    HEAP32[running >> 2] = a.state === "running" ? 1 : 0;
  };
  const start = () => {
    if (!a.ctx) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) { a.state = "unavailable"; return; }
      a.ctx = new Context();
      a.ctx.onstatechange = follow;
    }
    if (a.ctx.state !== "running" && !document.hidden) a.ctx.resume();
    follow();
  };
  for (const type of ["pointerdown", "touchstart", "touchend", "mousedown", "keydown"]) {
    window.addEventListener(type, start, {capture : true});
  }
  document.addEventListener("visibilitychange", () => {
    if (!a.ctx) return;
    if (document.hidden) a.ctx.suspend(); else a.ctx.resume();
  });
});
// clang-format on

// Samples the page wants now to stay `lead` seconds ahead; -1 while no sound can play (asked only
// while the flag says it runs, and the context may have stopped since).
// clang-format off
EM_JS(int, quiver_audio_wanted, (double lead), {
  const a = window.quiverAudio;
  if (!a || !a.ctx || a.ctx.state !== "running") return -1;
  const now = a.ctx.currentTime;
  if (a.next < now) a.next = now + 0.005;  // the first block, or the clock ran past the schedule
  const ahead = a.next - now;
  return ahead >= lead ? 0 : Math.ceil((lead - ahead) * a.rate);
});
// clang-format on

// clang-format off
EM_JS(void, quiver_audio_queue, (const float* samples, int count), {
  const a = window.quiverAudio;
  const buffer = a.ctx.createBuffer(1, count, a.rate);
  buffer.getChannelData(0).set(HEAPF32.subarray(samples >> 2, (samples >> 2) + count));
  const source = a.ctx.createBufferSource();
  source.buffer = buffer;
  source.connect(a.ctx.destination);
  source.start(a.next);
  a.next += count / a.rate;
});
// clang-format on

namespace quiver {

void WebAudioOutput::Install() { quiver_audio_install(Mixer::DEFAULT_SAMPLE_RATE, &_running); }

void WebAudioOutput::Pump(World& world, float dt) {
  auto* audio = world.FindSystem<AudioSystem>();
  if (!audio) return;
  Mixer& mixer = audio->GetMixer();
  int frames = _running != 0 ? quiver_audio_wanted(LEAD_SECONDS) : -1;
  const bool playing = frames >= 0;
  if (!playing) {
    // No sound yet: keep the mixer at the game's pace and drop what it makes.
    _owed += static_cast<double>(dt) * mixer.SampleRate();
    frames = static_cast<int>(std::floor(_owed));
    _owed -= frames;
  }
  if (frames <= 0) return;
  _buffer.resize(static_cast<size_t>(frames));
  mixer.Render(_buffer.data(), frames);
  if (playing) quiver_audio_queue(_buffer.data(), frames);
}

}  // namespace quiver

#endif  // __EMSCRIPTEN__
