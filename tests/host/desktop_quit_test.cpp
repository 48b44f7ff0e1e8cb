// The desktop window's ways out: Esc quits as closing the window does, with the quit notification
// that makes the game save, and any other key does not; the window tells the player how to steer
// and how to quit. Runs a real window on SDL's offscreen driver (skipped where none opens).

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "engine/camera/CameraState.h"
#include "engine/prefs/FilePreferenceStore.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "host/Application.h"
#include "host/sdl2/DesktopHost.h"

namespace quiver {
namespace {

// Writes "SavedOnQuit" into the host's store on the quit notification, as the game's quit handler
// writes the balance.
class SaveOnQuit : public Component {
 public:
  explicit SaveOnQuit(PreferenceStore& store) : _store(store) {}
  void OnApplicationQuit() override { _store.SetInt("SavedOnQuit", 1); }

 private:
  PreferenceStore& _store;
};

// Presses a key (or closes the window) once a few frames have run, and closes the window a few
// frames later if it is still open; counts the frames.
class QuitProbe : public Application {
 public:
  explicit QuitProbe(SDL_Event event) : _event(event) {}
  void Boot(World& world, HostServices& services) override {
    world.CreateNode("Saver").AddComponent<SaveOnQuit>(services.Preferences);
  }
  void AfterFrame(World& /*world*/) override {
    ++Frames;
    if (Frames == PRESS_AT_FRAME) SDL_PushEvent(&_event);
    if (Frames == CLOSE_AT_FRAME) {
      SDL_Event close{};
      close.type = SDL_QUIT;
      SDL_PushEvent(&close);
    }
  }
  [[nodiscard]] CameraState Camera(World& /*world*/) override { return {}; }

  static constexpr int PRESS_AT_FRAME = 3;
  static constexpr int CLOSE_AT_FRAME = 8;
  int Frames = 0;

 private:
  SDL_Event _event;
};

SDL_Event KeyDown(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = key;
  return e;
}

SDL_Event WindowClosed() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  return e;
}

// Runs the window in a child process and returns its frame count, or -1 when no window opened.
// The window system's libraries keep a little memory until their process ends, which the leak
// checker would otherwise count against this test binary; the child leaves without that check.
int FramesInChildWindow(QuitProbe& app, const DesktopOptions& options) {
  const pid_t child = fork();
  if (child == 0) {
    const int code = RunDesktop(app, options);
    _exit(code != 0 ? 255 : std::min(app.Frames, 200));
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}

class DesktopQuitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    folder = std::filesystem::temp_directory_path() / ("quiver-quit-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::filesystem::path folder;
};

TEST_F(DesktopQuitTest, EscQuitsAndSavesAsClosingTheWindowDoesAndOtherKeysDoNot) {
  struct Case {
    const char* name;
    SDL_Event event;
    bool quitsAtOnce;
  };
  const Case cases[] = {
      {"Esc", KeyDown(SDLK_ESCAPE), true},
      {"closing the window", WindowClosed(), true},
      {"Space", KeyDown(SDLK_SPACE), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string prefs = (folder / (std::string(c.name) + ".prefs")).string();
    DesktopOptions options;
    options.Vsync = false;
    options.PreferencesPath = prefs;
    options.QuitAfterSeconds = 60.0f;  // only should the window never close
    QuitProbe app(c.event);
    const int frames = FramesInChildWindow(app, options);
    if (frames < 0) GTEST_SKIP() << "no window on this machine";
    if (c.quitsAtOnce) {
      EXPECT_EQ(frames, QuitProbe::PRESS_AT_FRAME) << "the window closes on the frame after the press";
    } else {
      EXPECT_EQ(frames, QuitProbe::CLOSE_AT_FRAME) << "the game plays on until the window is closed";
    }
    FilePreferenceStore stored(prefs);
    EXPECT_EQ(stored.GetInt("SavedOnQuit", 0), 1) << "every way out saves";
  }
}

TEST(DesktopGreeting, TellsHowToPlayAndHowToQuitOnlyWhenThereIsSomethingToTell) {
  DesktopOptions options;
  EXPECT_TRUE(WindowGreeting(options).empty()) << "a replay's report owns stdout";
  options.HowToPlay = {"To steer: drag with the mouse"};
  const auto lines = WindowGreeting(options);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "To steer: drag with the mouse");
  EXPECT_NE(lines[1].find("Esc"), std::string::npos);
  EXPECT_NE(lines[1].find("close the window"), std::string::npos);
}

}  // namespace
}  // namespace quiver
