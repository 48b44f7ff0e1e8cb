#pragma once
// Fills a remote store from a game's start-up: the data folder's "remote_config.json", then the
// command line. Arguments it understands (any others are left for the caller):
//   --remote KEY=VALUE        one value (repeatable; the last one for a key wins)
//   --remote-config PATH      read this JSON file instead of the data folder's remote_config.json
// Both also accept the "--name=value" spelling.

#include <string>
#include <string_view>
#include <vector>

#include "sdk/remote/RemoteStore.h"

namespace quiver::sdk {

inline constexpr std::string_view REMOTE_CONFIG_FILE_NAME = "remote_config.json";
// The two options, as every command line that hands them on spells them (tools/sim/CommandLine.h).
inline constexpr std::string_view REMOTE_FLAG = "--remote";
inline constexpr std::string_view REMOTE_CONFIG_FLAG = "--remote-config";

// dataDir may be empty (no data folder: only a file named on the command line is read).
void LoadRemoteStoreFromStartup(RemoteStore& store, const std::vector<std::string>& args, const std::string& dataDir);

}  // namespace quiver::sdk
