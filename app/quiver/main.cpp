// quiver: the game in a window. Until the game's own scenes exist it shows the showcase.
//
//   quiver                                   a 540 x 960 portrait window
//   quiver --size 720x1280                   another window size
//   quiver --screenshot shot.png --at 2      a picture of the window after 2 s, then quit
//   quiver --quit-after 5                    close by itself (smoke tests)

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/showcase/ShowcaseApplication.h"
#include "engine/core/Log.h"
#include "host/sdl2/DesktopHost.h"

int main(int argc, char** argv) {
  quiver::DesktopOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--screenshot" && hasValue) {
      options.ScreenshotPath = argv[++i];
    } else if (arg == "--at" && hasValue) {
      options.ScreenshotAtSeconds = std::strtof(argv[++i], nullptr);
    } else if (arg == "--quit-after" && hasValue) {
      options.QuitAfterSeconds = std::strtof(argv[++i], nullptr);
    } else if (arg == "--size" && hasValue) {
      int w = 0, h = 0;
      if (std::sscanf(argv[++i], "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
        options.Width = w;
        options.Height = h;
      } else {
        quiver::Log::Error("quiver: --size wants WIDTHxHEIGHT, such as 540x960");
        return 2;
      }
    } else if (arg == "--no-vsync") {
      options.Vsync = false;
    } else {
      quiver::Log::Error("quiver: unknown option '", arg,
                         "' (use --screenshot FILE, --at SECONDS, --quit-after SECONDS, --size WxH, --no-vsync)");
      return 2;
    }
  }
  quiver::showcase::ShowcaseApplication app;
  return quiver::RunDesktop(app, options);
}
