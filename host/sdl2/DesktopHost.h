#pragma once
// The desktop host: an SDL2 window with a GL ES 2 context (desktop GL 2.1 when the system has no
// GL ES), the frame loop paced by vsync at the World's target frame rate, the mouse as finger 0
// and real touch events as further fingers, the quit notification when the window closes and the
// pause notification while it is unfocused or minimised. Esc quits as closing the window does
// (the same quit notification, so the game saves as on any quit). On opening it prints the
// application's HowToPlay lines and how to quit. Preferences live in a file in the data folder.
//
//   showcase::ShowcaseApplication app;
//   return RunDesktop(app, DesktopOptions{});

#include <string>
#include <vector>

namespace quiver {

class Application;

struct DesktopOptions {
  int Width = 540;  // the window's size in screen points: portrait, as on a phone
  int Height = 960;
  std::string Title = "Quiver";
  bool Vsync = true;
  // A picture of the window after this many seconds, then quit (empty path: no picture).
  std::string ScreenshotPath;
  float ScreenshotAtSeconds = 2.0f;
  float QuitAfterSeconds = 0.0f;  // > 0: close by itself (smoke tests)
  std::string PreferencesPath;    // empty: the data folder's preferences file
  // Printed to stdout when the window opens, one line each (how to play), followed by the host's
  // line on quitting. Empty: nothing is printed (a replay's report owns stdout).
  std::vector<std::string> HowToPlay;
};

// What the window prints when it opens: the HowToPlay lines, then how to quit (none without them).
[[nodiscard]] std::vector<std::string> WindowGreeting(const DesktopOptions& options);

// Runs until the window closes. Returns the process exit code (non-zero when no window or GL
// context could be made, or the screenshot failed).
int RunDesktop(Application& app, const DesktopOptions& options);

}  // namespace quiver
