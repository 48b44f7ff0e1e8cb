/*
 * Opens an SDL window with a GL context and runs an Application in it until something asks to
 * stop. RunDesktop owns everything on its stack: the window, the World, the preferences, the
 * renderer and the audio output. Each pass of its loop drains SDL's events into Input, reports a
 * change of pause state, steps the World, feeds the audio, draws, swaps and sleeps if nothing else
 * paces it. PointerTranslator turns SDL's mouse and touch positions into the pixels and finger
 * numbers that Input receives. Setup order matters: the GL context is current before the Renderer
 * is made, and the screen size is set before the application boots.
 */
#include "host/sdl2/DesktopHost.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/FilePreferenceStore.h"
#include "host/Application.h"
#include "host/sdl2/SdlAudioOutput.h"
#include "render/Renderer.h"

namespace quiver {
namespace {

// [SECTION] window and context

struct Window {
  SDL_Window* Handle = nullptr;
  SDL_GLContext Context = nullptr;
  // The context goes before the window it was made for. Both are null after a failed OpenWindow,
  // so this does nothing when RunDesktop has already called SDL_Quit on its early return.
  ~Window() {
    if (Context) SDL_GL_DeleteContext(Context);
    if (Handle) SDL_DestroyWindow(Handle);
  }
};

// Makes one attempt at a window and context, for GL ES 2.0 or desktop GL 2.1. The attributes must
// be set before SDL_CreateWindow, because SDL chooses the window's pixel format from them. On
// failure the Window is left empty, ready for another attempt.
bool OpenWindow(Window& window, const DesktopOptions& options, bool es) {
  // SDL keeps these attributes between calls, so the second attempt starts from the defaults and
  // not from what the first one set.
  SDL_GL_ResetAttributes();
  if (es) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  window.Handle = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.Width,
                                   options.Height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window.Handle) return false;
  window.Context = SDL_GL_CreateContext(window.Handle);
  if (!window.Context) {
    SDL_DestroyWindow(window.Handle);
    window.Handle = nullptr;
    return false;
  }
  return true;
}

// [SECTION] input

// Pixels from the bottom left of the drawable, as Input expects.
class PointerTranslator {
 public:
  void Update(SDL_Window* window) {
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    // On a high-density screen the drawable has more pixels than the window has points: a 540 x
    // 960 window with a 1080 x 1920 drawable gives 2. A zero width would divide by zero, so it
    // gives 1.
    _scale = w > 0 ? static_cast<float>(dw) / static_cast<float>(w) : 1.0f;
    _drawable = Vec2(static_cast<float>(dw), static_cast<float>(dh));
  }
  // SDL counts window points down from the top, so y is scaled and then flipped. With scale 2 and
  // a drawable 1920 high, (100, 200) becomes (200, 1520).
  [[nodiscard]] Vec2 FromWindow(int x, int y) const {
    return {static_cast<float>(x) * _scale, _drawable.y - static_cast<float>(y) * _scale};
  }
  // SDL gives touches as fractions of the window, so they are multiplied by the drawable size and
  // need no scale. On a 1080 x 1920 drawable, (0.25, 0.25) becomes (270, 1440).
  [[nodiscard]] Vec2 FromNormalised(float x, float y) const { return {x * _drawable.x, (1.0f - y) * _drawable.y}; }
  [[nodiscard]] Vec2 Drawable() const { return _drawable; }
  [[nodiscard]] float Scale() const { return _scale; }

  // Touch fingers get the lowest free id; the mouse always is finger 0.
  int FingerFor(SDL_FingerID id, bool create) {
    if (auto it = _fingers.find(id); it != _fingers.end()) return it->second;
    // A move or release of a finger that was never seen going down gets -1, and the caller drops
    // the event.
    if (!create) return -1;
    // While the mouse button is held, 0 belongs to the mouse and the search starts at 1.
    int free = _mouseDown ? 1 : 0;
    // The map is ordered by SDL's id and not by ours, so one pass can miss a clash. With ids 1 and
    // 0 in that order, the first pass moves free from 0 to 1 after the 1 has gone by; the second
    // moves it to 2, and the third finds no clash and ends the search.
    for (bool taken = true; taken;) {
      taken = false;
      for (const auto& [sdl, ours] : _fingers) {
        if (ours == free) {
          ++free;
          taken = true;
        }
      }
    }
    _fingers[id] = free;
    return free;
  }
  void Release(SDL_FingerID id) { _fingers.erase(id); }
  bool _mouseDown = false;

 private:
  float _scale = 1.0f;
  Vec2 _drawable{0.0f};
  std::map<SDL_FingerID, int> _fingers;
};

void QueuePointer(Input& input, PointerEvent::Kind kind, int finger, Vec2 position) {
  input.QueueEvent(PointerEvent{kind, finger, position});
}

}  // namespace

// [SECTION] the loop

std::vector<std::string> WindowGreeting(const DesktopOptions& options) {
  // A window with nothing to tell (a replay whose report goes to stdout) prints nothing.
  std::vector<std::string> lines = options.HowToPlay;
  if (lines.empty()) return lines;
  lines.emplace_back("To quit: press Esc or close the window (progress is saved either way)");
  return lines;
}

int RunDesktop(Application& app, const DesktopOptions& options) {
  // Touch screens deliver real touch events; SDL must not also fake mouse clicks from them (or
  // the mouse from touches), or one finger would be seen twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error("Desktop: SDL cannot start its video (", SDL_GetError(),
               "); is there a display? Use quiver-sim to run without one");
    return 1;
  }
  int exitCode = 0;
  {
    // Locals are destroyed in reverse order, so the window, declared first, outlives the renderer
    // and its context is still there when the renderer goes. The enclosing block ends before
    // SDL_Quit, so all of them are gone by then.
    Window window;
    if (!OpenWindow(window, options, true)) {
      Log::Warning("Desktop: no GL ES 2 context (", SDL_GetError(), "); trying desktop GL 2.1");
      if (!OpenWindow(window, options, false)) {
        Log::Error("Desktop: no GL context at all (", SDL_GetError(), "); install Mesa's GL drivers (libgl1-mesa-dri)");
        SDL_Quit();
        return 1;
      }
    }
    SDL_GL_MakeCurrent(window.Handle, window.Context);
    // The driver may refuse the swap interval. Then vsync is false and the sleep at the end of the
    // loop paces the frames instead.
    const bool vsync = options.Vsync && SDL_GL_SetSwapInterval(1) == 0;

    World world;
    const std::string prefsPath = options.PreferencesPath.empty() ? DefaultPreferencesPath() : options.PreferencesPath;
    FilePreferenceStore preferences(prefsPath);
    HostServices services{preferences, "desktop"};
    Input& input = world.GetSystem<Input>();
    PointerTranslator pointer;
    // Measured before Boot, so that the application already finds the real screen size and pixel
    // ratio in Input.
    pointer.Update(window.Handle);
    input.SetScreenSize(pointer.Drawable());
    input.SetDevicePixelRatio(pointer.Scale());
    app.Boot(world, services);

    Renderer renderer;
    app.AttachRenderer(renderer);
    SdlAudioOutput audio;
    // On the terminal the window was started from, where a player looks for how to quit.
    for (const std::string& line : WindowGreeting(options)) std::printf("%s\n", line.c_str());
    // Stdout may be buffered when it is not a terminal; flushing brings the lines out before the
    // loop starts.
    std::fflush(stdout);

    const uint64_t frequency = SDL_GetPerformanceFrequency();
    uint64_t previous = SDL_GetPerformanceCounter();
    bool running = true;
    bool focused = true;
    bool minimised = false;
    bool pausedSent = false;
    bool shotTaken = false;
    double elapsed = 0.0;
    while (running) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        switch (e.type) {
          case SDL_QUIT:
            running = false;
            break;
          case SDL_KEYDOWN:
            // Esc leaves as closing the window does: the quit notification below, then SDL_Quit.
            if (e.key.keysym.sym == SDLK_ESCAPE) running = false;
            break;
          case SDL_WINDOWEVENT:
            switch (e.window.event) {
              case SDL_WINDOWEVENT_FOCUS_LOST:
                focused = false;
                break;
              case SDL_WINDOWEVENT_FOCUS_GAINED:
                focused = true;
                break;
              case SDL_WINDOWEVENT_MINIMIZED:
                minimised = true;
                break;
              case SDL_WINDOWEVENT_RESTORED:
              case SDL_WINDOWEVENT_SHOWN:
                minimised = false;
                break;
              default:
                break;
            }
            break;
          case SDL_MOUSEBUTTONDOWN:
          case SDL_MOUSEBUTTONUP:
            // Only the left button acts as a finger. Events SDL made up from touches are skipped,
            // since the touch itself arrives as a finger event.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            pointer._mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
            QueuePointer(input, pointer._mouseDown ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, 0,
                         pointer.FromWindow(e.button.x, e.button.y));
            break;
          case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            QueuePointer(input, PointerEvent::Kind::Move, 0, pointer.FromWindow(e.motion.x, e.motion.y));
            break;
          case SDL_FINGERDOWN:
          case SDL_FINGERMOTION:
          case SDL_FINGERUP: {
            const bool down = e.type == SDL_FINGERDOWN;
            // Only a finger going down may claim a new number; moves and releases look up the one
            // it already has.
            const int finger = pointer.FingerFor(e.tfinger.fingerId, down);
            if (finger < 0) break;
            const PointerEvent::Kind kind = down                     ? PointerEvent::Kind::Down
                                            : e.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                                                     : PointerEvent::Kind::Move;
            QueuePointer(input, kind, finger, pointer.FromNormalised(e.tfinger.x, e.tfinger.y));
            // The number is given up after the Up event is queued, so that event still carries it
            // and the next finger down can take it again.
            if (e.type == SDL_FINGERUP) pointer.Release(e.tfinger.fingerId);
            break;
          }
          default:
            break;
        }
      }
      const bool shouldPause = !focused || minimised;
      // Sent only when the combined state changes: losing focus and then being minimised gives one
      // pause, and the resume waits until both have ended.
      if (shouldPause != pausedSent) {
        pausedSent = shouldPause;
        world.NotifyApplicationPause(shouldPause);
      }
      // Leaves before another frame is stepped or drawn, but after any pause change has been sent.
      if (!running) break;

      const uint64_t now = SDL_GetPerformanceCounter();
      const auto delta = static_cast<float>(static_cast<double>(now - previous) / static_cast<double>(frequency));
      previous = now;
      // Real time, even when the World runs on a fixed step, so the screenshot and quit times are
      // in seconds on the clock.
      elapsed += delta;

      // Measured again on each pass, so a resize or a move to a screen of another density is
      // picked up without handling its event.
      pointer.Update(window.Handle);
      const FramePacing pacing = app.Pacing();
      // With a fixed step, several World frames may go into one picture: a step of 0.02 and 5
      // frames move the game on by 0.1 seconds per picture. Without one, a single frame covers the
      // real time passed. A count below 1 is raised to 1, or the game would stand still.
      const int frames = pacing.FixedStep > 0.0f ? std::max(pacing.FramesPerPicture, 1) : 1;
      // Finished is asked for afresh before each step, so a run that ends in the middle of a batch
      // does not step past its end.
      for (int i = 0; i < frames && !app.Pacing().Finished; ++i) {
        input.SetScreenSize(pointer.Drawable());
        input.SetDevicePixelRatio(pointer.Scale());
        app.BeforeFrame(world);
        world.Frame(pacing.FixedStep > 0.0f ? pacing.FixedStep : delta);
        app.AfterFrame(world);
      }
      if (app.Pacing().Finished) running = false;
      audio.Pump(world, minimised);

      const RenderTarget target{static_cast<int>(pointer.Drawable().x), static_cast<int>(pointer.Drawable().y),
                                pointer.Scale(), 0};
      if (!minimised) app.Render(world, renderer, target);
      if (!options.ScreenshotPath.empty() && !shotTaken && elapsed >= options.ScreenshotAtSeconds) {
        // What the window shows: the back buffer just drawn, before it is swapped out.
        shotTaken = true;
        const Image shot = Renderer::ReadPixels(target.Width, target.Height);
        if (WritePng(shot, options.ScreenshotPath)) {
          Log::Info("Screenshot ", options.ScreenshotPath, " (", target.Width, " x ", target.Height, ")");
        } else {
          exitCode = 1;
        }
        // With a quit time set, the window stays open after the picture until that time comes.
        if (options.QuitAfterSeconds <= 0.0f) running = false;
      }
      SDL_GL_SwapWindow(window.Handle);
      if (options.QuitAfterSeconds > 0.0f && elapsed >= options.QuitAfterSeconds) running = false;

      // Without vsync (or while hidden), sleep off the rest of the frame at the target rate.
      const int fps = std::max(world.GetTime().TargetFrameRate, 1);
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(frequency);
      const double budget = 1.0 / fps;
      // At 60 frames a second the budget is about 16.7 ms; if 5 ms are spent, 11.7 remain and the
      // cast makes that 11. Rounding down wakes the loop slightly early and not late.
      if ((!vsync || minimised) && spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    }
    // Sent while the preferences, renderer and window still exist, so the application can use them
    // as it shuts down.
    world.NotifyApplicationQuit();
  }
  SDL_Quit();
  return exitCode;
}

}  // namespace quiver
