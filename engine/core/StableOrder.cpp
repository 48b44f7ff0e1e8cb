#include "engine/core/StableOrder.h"

namespace quiver {

void StableOrder(std::span<const double> keys, bool descending, std::vector<size_t>& order) {
  order.resize(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    const double key = keys[i];
    size_t j = i;
    // Only a key strictly before its neighbour moves past it, so equal keys stay in turn.
    while (j > 0 && (descending ? key > keys[order[j - 1]] : key < keys[order[j - 1]])) {
      order[j] = order[j - 1];
      --j;
    }
    order[j] = i;
  }
}

}  // namespace quiver
