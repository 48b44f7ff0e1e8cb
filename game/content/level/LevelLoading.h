#pragma once
// Finding, reading and judging level files. A level is only handed out when its file reads as JSON
// of the right kinds and passes ValidateLevel; otherwise every problem is reported, one line each,
// naming the file, the field and the value:
//
//   Level_3.json: gates[4].right.amount: a divide gate needs an operand of at least 1, got 0
//
// Where the files are: SetLevelDirectory(dir) when given (tests, --level-dir); otherwise the
// environment variable QUIVER_LEVELS_DIR; otherwise "/levels" in the web build (the files are
// embedded there); otherwise the levels/ folder of the source tree this program was built from,
// and if that is gone, "levels" beside the working directory.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/level/LevelFile.h"

namespace quiver {

struct LevelLoadResult {
  std::optional<LevelFile> Level;     // set only for a file without problems
  std::vector<std::string> Problems;  // "Level_3.json: path: message", one per problem

  [[nodiscard]] bool Ok() const { return Level.has_value(); }
};

// Reads and judges the text of a level file; fileName only names it in the problems.
[[nodiscard]] LevelLoadResult ParseLevelText(std::string_view fileName, std::string_view text);
// Reads and judges the file at path (a missing or unreadable file is a problem too).
[[nodiscard]] LevelLoadResult LoadLevelFile(const std::string& path);

// "Level_<n>.json".
[[nodiscard]] std::string LevelFileName(int32_t level);
[[nodiscard]] std::string LevelDirectory();
void SetLevelDirectory(std::string directory);  // "" returns to the default search
[[nodiscard]] std::string LevelFilePath(int32_t level);

// Reads and judges authored level n: built into this program when it carries its levels (the web
// page) and no level folder was named, else from the level directory. Logs nothing.
[[nodiscard]] LevelLoadResult ReadLevel(int32_t level);
// ReadLevel, writing every problem to the log as an error.
[[nodiscard]] std::optional<LevelFile> LoadLevel(int32_t level);

}  // namespace quiver
