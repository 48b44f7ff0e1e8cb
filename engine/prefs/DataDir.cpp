/*
 * Picks the data folder from the override, the environment or a relative fallback, and creates
 * folders on request. The override is shared by the whole process and read afresh by each DataDir
 * call, so a change does not reach paths already handed out.
 */
#include "engine/prefs/DataDir.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace quiver {

namespace {

std::string& Override() {
  static std::string dir;
  return dir;
}

// An unset variable and an empty one give the same result, so both fall through to the next
// choice.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string DefaultDataDir() {
  if (std::string dir = Env("QUIVER_DATA_DIR"); !dir.empty()) return dir;
  // Relative XDG paths are invalid by its own rules and are ignored.
  if (std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty() && xdg[0] == '/') return xdg + "/quiver";
  if (std::string home = Env("HOME"); !home.empty()) return home + "/.local/share/quiver";
  return "quiver-data";
}

void SetDataDirOverride(std::string dir) { Override() = std::move(dir); }

std::string DataDir() { return Override().empty() ? DefaultDataDir() : Override(); }

std::string DefaultPreferencesPath() { return DataDir() + "/preferences.txt"; }

bool EnsureDirectory(const std::string& dir) {
  if (dir.empty() || IsDirectory(dir)) return true;
  const size_t slash = dir.find_last_of('/');
  // Parents come first, since mkdir makes one level only: "/a/b" makes "/a", then itself. A slash
  // at position 0 ends the recursion at the root.
  if (slash != std::string::npos && slash > 0 && !EnsureDirectory(dir.substr(0, slash))) return false;
  // EEXIST is fine if a folder is there, as when another process made it since the check above; a
  // plain file of that name still fails.
  return ::mkdir(dir.c_str(), 0755) == 0 || (errno == EEXIST && IsDirectory(dir));
}

}  // namespace quiver
