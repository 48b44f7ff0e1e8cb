// The one stable ordering routine puts keys in the order a stable sort does, equal keys in the
// order they came, both ways round: the junctions a rider passes and a curve's keys rely on it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>
#include <vector>

#include "engine/core/StableOrder.h"

namespace quiver {
namespace {

std::vector<size_t> StableSorted(const std::vector<double>& keys, bool descending) {
  std::vector<size_t> order(keys.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return descending ? keys[a] > keys[b] : keys[a] < keys[b]; });
  return order;
}

TEST(StableOrderTest, SameOrderAsAStableSort) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<std::vector<double>> cases = {
      {},
      {4.0},
      {1.0, 2.0, 3.0},
      {3.0, 2.0, 1.0},
      {2.0, 2.0, 2.0, 2.0},
      {0.5, -0.0, 0.0, -0.5, 0.0, -0.0},  // -0 and 0 are equal keys: they keep their turn
      {inf, -inf, 1.0, inf, -inf},
      {0.3, 0.1, 0.3, 0.2, 0.1, 0.3, 0.2},
  };
  for (const std::vector<double>& keys : cases) {
    for (const bool descending : {false, true}) {
      SCOPED_TRACE(testing::Message() << keys.size() << " keys, descending " << descending);
      std::vector<size_t> order{99, 98};  // whatever it held before is replaced
      StableOrder(keys, descending, order);
      EXPECT_EQ(order, StableSorted(keys, descending));
    }
  }
}

TEST(StableOrderTest, SameOrderAsAStableSortOverManyListsWithTies) {
  // Lists of up to 40 keys drawn from a few values, so that most keys tie with others.
  uint32_t state = 12345u;
  const auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  for (int list = 0; list < 500; ++list) {
    std::vector<double> keys(next() % 41);
    const uint32_t values = 1 + next() % 6;
    for (double& key : keys) key = static_cast<double>(next() % values) * 0.25 - 0.5;
    for (const bool descending : {false, true}) {
      std::vector<size_t> order;
      StableOrder(keys, descending, order);
      ASSERT_EQ(order, StableSorted(keys, descending)) << "list " << list << ", descending " << descending;
    }
  }
}

}  // namespace
}  // namespace quiver
