/*
 * Replaces the global operator new and delete so that each block's usable size is added to a
 * shared live total and later subtracted. Every change also offers the new total to the peak.
 * Relaxed atomics suffice because the counters guard no other data.
 */
#include "bench/HeapMeter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace quiver::bench {

namespace {

std::atomic<int64_t> g_live{0};
std::atomic<int64_t> g_peak{0};
std::atomic<int64_t> g_allocations{0};

void Count(int64_t bytes) {
  const int64_t live = g_live.fetch_add(bytes, std::memory_order_relaxed) + bytes;
  int64_t peak = g_peak.load(std::memory_order_relaxed);
  // A failed exchange reloads peak, so the loop ends once this total is stored or another thread's
  // is at least as high.
  while (live > peak && !g_peak.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
  }
}

}  // namespace

int64_t HeapBytesLive() { return g_live.load(std::memory_order_relaxed); }
int64_t HeapAllocationCount() { return g_allocations.load(std::memory_order_relaxed); }
int64_t HeapBytesPeak() { return g_peak.load(std::memory_order_relaxed); }
void ResetHeapPeak() { g_peak.store(g_live.load(std::memory_order_relaxed), std::memory_order_relaxed); }

}  // namespace quiver::bench

// Every other form of new and delete (sized, array, nothrow) ends in these two by default; the
// aligned forms are not counted.
void* operator new(std::size_t size) {
  // malloc(0) may return null, which the next line would take for exhausted memory.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (!block) throw std::bad_alloc();
  quiver::bench::Count(static_cast<int64_t>(malloc_usable_size(block)));
  quiver::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
  return block;
}

void operator delete(void* block) noexcept {
  if (!block) return;
  // The size must be read before free, while the block is still valid.
  quiver::bench::Count(-static_cast<int64_t>(malloc_usable_size(block)));
  std::free(block);
}

void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
