#pragma once
// The heap bytes quiver-bench holds, counted by its own operator new and delete, and the most it has
// held since the last ResetPeak(): a benchmark's peak memory, apart from what ran before it. Also
// how many blocks were ever asked for, so a bench can show how many a frame takes.

#include <cstdint>

namespace quiver::bench {

[[nodiscard]] int64_t HeapBytesLive();
[[nodiscard]] int64_t HeapBytesPeak();
void ResetHeapPeak();                         // the peak starts again from what is live now
[[nodiscard]] int64_t HeapAllocationCount();  // operator new calls since the start

}  // namespace quiver::bench
