#pragma once
// The heap bytes quiver-bench holds, counted by its own operator new and delete, and the most it has
// held since the last ResetPeak(): a benchmark's peak memory, apart from what ran before it.

#include <cstdint>

namespace quiver::bench {

[[nodiscard]] int64_t HeapBytesLive();
[[nodiscard]] int64_t HeapBytesPeak();
void ResetHeapPeak();  // the peak starts again from what is live now

}  // namespace quiver::bench
