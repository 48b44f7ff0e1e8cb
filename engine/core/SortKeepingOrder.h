#pragma once
// SortKeepingOrder: sorts a list by less, keeping equal items in the order they came (the glass
// far to near, the particles, the world labels, the opaque batches by mesh). One small sort for
// all of them: the standard library's stable sort brings several kilobytes of code to the page
// for each kind of list sorted, and these lists are short.
//
//   SortKeepingOrder(items, [](const Item& a, const Item& b) { return a.Depth > b.Depth; });
//
// Short lists are sorted by insertion; longer ones in runs merged pairwise through a list kept
// from call to call (a steady frame asks no memory). The order is the one any stable sort gives.
// A short list ordered by one number key is cheaper still through StableOrder.h (no template).

#include <algorithm>
#include <cstddef>
#include <vector>

namespace quiver {

// Never inlined: the per-frame files are optimised for speed, and a copy of the sort in each of
// their callers would cost more page than it saves time.
template <class T, class Less>
[[gnu::noinline]] void SortKeepingOrder(std::vector<T>& items, Less less) {
  constexpr size_t RUN = 16;
  const size_t n = items.size();
  // Runs of RUN (the whole list when short), each sorted by insertion.
  for (size_t start = 0; start < n; start += RUN) {
    const size_t end = std::min(start + RUN, n);
    for (size_t i = start + 1; i < end; ++i) {
      if (!less(items[i], items[i - 1])) continue;
      T item = std::move(items[i]);
      size_t j = i;
      do {
        items[j] = std::move(items[j - 1]);
        --j;
      } while (j > start && less(item, items[j - 1]));
      items[j] = std::move(item);
    }
  }
  if (n <= RUN) return;
  // Neighbouring runs merged, twice as long each pass; on a tie the earlier run's item goes first.
  thread_local std::vector<T> spare;
  spare.resize(n);
  std::vector<T>* from = &items;
  std::vector<T>* to = &spare;
  for (size_t width = RUN; width < n; width *= 2) {
    for (size_t start = 0; start < n; start += 2 * width) {
      const size_t middle = std::min(start + width, n);
      const size_t end = std::min(start + 2 * width, n);
      size_t a = start, b = middle, out = start;
      while (a < middle && b < end) (*to)[out++] = less((*from)[b], (*from)[a]) ? std::move((*from)[b++]) : std::move((*from)[a++]);
      while (a < middle) (*to)[out++] = std::move((*from)[a++]);
      while (b < end) (*to)[out++] = std::move((*from)[b++]);
    }
    std::swap(from, to);
  }
  if (from != &items) std::move(from->begin(), from->end(), items.begin());
}

}  // namespace quiver
