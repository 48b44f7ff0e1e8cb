#pragma once
// Every command-line option of quiver (the window) and quiver-sim (the headless runner), one row
// each: its name, what follows it, which of the two programs takes it, where the window hands it,
// and its line in quiver-sim's usage. Both programs look their options up here, so an option
// means the same in both and a new one is one row plus the code that uses it.
//
// The game's own options are named where the game reads them: --remote and --remote-config in
// sdk/remote/RemoteArguments.h, --ads and --editor in game/content/InstallGame.h.
//
// Every option that takes a value also takes the "--name=value" spelling.

#include <cstdint>
#include <string>
#include <string_view>

namespace quiver::sim {

// Which programs take an option (a bit set).
inline constexpr uint8_t FOR_SIM = 1;
inline constexpr uint8_t FOR_WINDOW = 2;

// Where the window sends an option it takes.
enum class WindowRoute : int32_t {
  None,    // quiver does not take it
  Window,  // quiver itself (the window's size, its screenshot, ...)
  Replay,  // the replay's runner options (ParseSimOptions)
  Game,    // the game's arguments (GameOptions::Arguments)
};

struct CommandLineFlag {
  std::string_view Name;
  std::string_view Value;  // what follows it, as the usage names it; empty: a switch
  uint8_t Programs;
  WindowRoute Window;
  std::string_view SimHelp;  // quiver-sim's usage text (its later lines already indented); empty: none
};

// The row named `name` ("--levels"; without any "=value"); none for an unknown name.
[[nodiscard]] const CommandLineFlag* FindFlag(std::string_view name);

// quiver-sim's usage: its first line and a line (or more) for every option with help.
[[nodiscard]] const std::string& SimUsageText();
// The window's options, "--screenshot FILE, --at SECONDS, ...", for its unknown-option message.
[[nodiscard]] std::string WindowFlagList();

}  // namespace quiver::sim
