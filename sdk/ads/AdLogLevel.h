#pragma once
// How much the ad service writes to the engine's log about its own work.

namespace quiver::sdk {

enum class AdLogLevel { Verbose = 0, Debug = 1, Info = 2, Warning = 3, Error = 4 };

}  // namespace quiver::sdk
