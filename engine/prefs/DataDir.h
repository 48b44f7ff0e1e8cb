#pragma once
// Where the game keeps the player's files (preferences, the analytics log).
//
// DataDir() is the folder to use: the override when one is set (the host's command line, tests),
// otherwise DefaultDataDir(). The folder may not exist yet; EnsureDirectory creates it.

#include <string>

namespace quiver {

// $QUIVER_DATA_DIR if set, else $XDG_DATA_HOME/quiver (when absolute), else ~/.local/share/quiver,
// else "quiver-data" in the working folder.
std::string DefaultDataDir();

// An empty folder clears the override.
void SetDataDirOverride(std::string dir);
std::string DataDir();

// The preferences file inside DataDir().
std::string DefaultPreferencesPath();

// Creates the folder and its missing parents; true when it exists afterwards.
bool EnsureDirectory(const std::string& dir);

}  // namespace quiver
