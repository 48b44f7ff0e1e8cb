/*
 * Turns a level number into a checked LevelFile or a list of problems. ReadLevel chooses the
 * source, bytes embedded in the program or a file on disk, and both routes meet in ParseLevelText,
 * which checks the size, reads the JSON and then validates the values, in that order. The
 * directory override is shared by the whole process and consulted on each lookup, so it has to be
 * set before the reads it should affect.
 */
#include "game/content/level/LevelLoading.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/EmbeddedFiles.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/json/JsonReader.h"
#include "game/content/level/LevelValidation.h"
#include "game/base/SceneTags.h"

namespace quiver {

namespace {

// Created on first use, so it can be called even while other statics are being initialised. Empty
// means that no folder was named.
std::string& DirectoryOverride() {
  static std::string directory;
  return directory;
}

#ifndef __EMSCRIPTEN__
bool IsDirectory(const std::string& path) {
  // Opening "<dir>/." succeeds for a folder on every platform we build for.
  std::FILE* probe = std::fopen((path + "/.").c_str(), "r");
  if (!probe) return false;
  std::fclose(probe);
  return true;
}

// The levels/ folder of the source tree: this file is game/content/level/LevelLoading.cpp.
std::string SourceTreeLevels() {
  std::string here = __FILE__;
  // Four cuts remove the file name, level, content and game:
  // "/src/game/content/level/LevelLoading.cpp" becomes "/src". A relative path starting at "game/"
  // runs out of slashes on the fourth cut and gives an empty result.
  for (int up = 0; up < 4; ++up) {
    const size_t slash = here.find_last_of("/\\");
    if (slash == std::string::npos) return {};
    here.resize(slash);
  }
  return here.empty() ? std::string() : here + "/levels";
}
#endif

// A reader error reads 'member "gates[2].at": expected ...'; problems read 'gates[2].at: expected ...'.
std::string ReaderProblem(const std::string& error) {
  const std::string prefix = "member \"";
  if (error.compare(0, prefix.size(), prefix) == 0) {
    // The closing mark is three characters long (quote, colon, space), hence the + 3 below. An
    // error that lacks it is passed on unchanged.
    const size_t close = error.find("\": ", prefix.size());
    if (close != std::string::npos)
      return error.substr(prefix.size(), close - prefix.size()) + ": " + error.substr(close + 3);
  }
  return error;
}

}  // namespace

LevelLoadResult ParseLevelText(std::string_view fileName, std::string_view text) {
  LevelLoadResult result;
  const std::string name(fileName);
  if (const std::optional<LevelProblem> size = ValidateLevelTextSize(text.size())) {
    result.Problems.push_back(FormatProblem(name, *size));
    return result;
  }
  // Read in the result's own record, which a level with problems leaves empty again.
  LevelFile& level = result.Level.emplace();
  const JsonResult read = ReadJsonInPlace(text, level);
  if (!read) {
    // A failed read may have filled some fields already; clearing the record keeps Ok() false.
    result.Level.reset();
    result.Problems.push_back(name + ": " + ReaderProblem(read.Error));
    return result;
  }
  // Every problem is collected before the level is dropped, so one run reports them all.
  for (const LevelProblem& problem : ValidateLevel(level)) result.Problems.push_back(FormatProblem(name, problem));
  if (!result.Problems.empty()) result.Level.reset();
  return result;
}

LevelLoadResult LoadLevelFile(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const FileReadResult read = ReadWholeFile(path);
  if (!read.Ok()) {
    LevelLoadResult result;
    std::string problem = name + ": " + read.Error();
    if (read.Failure == FileReadFailure::CannotOpen) problem += "; check the level folder (QUIVER_LEVELS_DIR)";
    result.Problems.push_back(std::move(problem));
    return result;
  }
  return ParseLevelText(name, read.Bytes);
}

std::string LevelFileName(int32_t level) { return SceneNames::LEVEL_PREFIX + std::to_string(level) + ".json"; }

void SetLevelDirectory(std::string directory) { DirectoryOverride() = std::move(directory); }

std::string LevelDirectory() {
  if (!DirectoryOverride().empty()) return DirectoryOverride();
  // A variable that is set but empty counts as not set.
  if (const char* env = std::getenv("QUIVER_LEVELS_DIR"); env && *env) return env;
#ifdef __EMSCRIPTEN__
  return "/levels";
#else
  const std::string source = SourceTreeLevels();
  // The path was fixed at compile time, so the folder may not exist on the machine running the
  // program.
  if (!source.empty() && IsDirectory(source)) return source;
  return "levels";
#endif
}

std::string LevelFilePath(int32_t level) { return LevelDirectory() + "/" + LevelFileName(level); }

LevelLoadResult ReadLevel(int32_t level) {
  // A build that carries its levels inside (the web page) reads them from there, unless a level
  // folder was named explicitly.
  const EmbeddedFile* embedded =
      DirectoryOverride().empty() ? FindEmbeddedFile("levels/" + LevelFileName(level)) : nullptr;
  return embedded ? ParseLevelText(LevelFileName(level),
                                   std::string_view(reinterpret_cast<const char*>(embedded->Data), embedded->Size))
                  : LoadLevelFile(LevelFilePath(level));
}

std::optional<LevelFile> LoadLevel(int32_t level) {
  LevelLoadResult result = ReadLevel(level);
  for (const std::string& problem : result.Problems) Log::Error(problem);
  // Level is a member of a local, so without the move the whole record would be copied.
  return std::move(result.Level);
}

}  // namespace quiver
