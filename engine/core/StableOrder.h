#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace quiver {

// The order that sorts keys (smallest first, or largest first when descending), keys that compare
// equal keeping the order they came in: order[k] is the index of the k-th key. The same order a
// stable sort gives, with one routine of code for every caller instead of a sort's merging
// machinery for each kind of element. Meant for the short lists the game sorts (a handful of
// junctions passed in a frame, a curve's keys): it shifts each key back into place one at a time.
// Lists of items by a comparison, or long ones: SortKeepingOrder.h.
void StableOrder(std::span<const double> keys, bool descending, std::vector<size_t>& order);

}  // namespace quiver
