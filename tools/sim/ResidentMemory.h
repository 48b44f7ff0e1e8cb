#pragma once
// The process's resident memory, for long runs that watch it grow (quiver-sim --memory-every).

#include <cstdint>

namespace quiver::sim {

// Kilobytes of this process now resident in memory; -1 where the system does not say.
[[nodiscard]] int64_t ResidentKilobytes();

}  // namespace quiver::sim
