/*
 * Checks SortKeepingOrder against std::stable_sort on the same input, using items that remember
 * where they stood. The lists range from empty to a thousand items and are full of equal keys, so
 * a sort that orders the keys but swaps ties is caught. A second test sorts a short list and then
 * a long one, to show that neither call disturbs the other.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/SortKeepingOrder.h"

namespace quiver {
namespace {

// A key to sort by and where the item stood before: equal keys must keep that order.
struct Item {
  int Key = 0;
  int Was = 0;
  // Compares Was along with Key, so two equal keys that changed places make the lists differ.
  friend bool operator==(const Item&, const Item&) = default;
};

// Numbers the items in the order they are made, before any sorting, so Was records the original
// position.
std::vector<Item> Make(int count, int (*key)(int)) {
  std::vector<Item> items;
  for (int i = 0; i < count; ++i) items.push_back({key(i), i});
  return items;
}

TEST(SortKeepingOrderTest, GivesTheOrderOfAStableSortForShortAndLongListsFullOfTies) {
  struct Case {
    const char* What;
    int Count;
    int (*Key)(int);
  };
  const std::vector<Case> cases = {
      {"nothing", 0, [](int) { return 0; }},
      {"one", 1, [](int) { return 3; }},
      {"all equal, longer than a run", 40, [](int) { return 7; }},
      {"a run exactly", 16, [](int i) { return (i * 7) % 5; }},
      {"one past a run", 17, [](int i) { return (i * 7) % 5; }},
      {"reversed, several runs", 100, [](int i) { return -i; }},
      {"already in order", 70, [](int i) { return i / 3; }},
      {"a few keys scattered", 1000, [](int i) { return (i * 7919) % 13; }},
      {"glass far to near: pairs at equal distances", 257, [](int i) { return (i / 2 * 31) % 17; }},
  };
  // Strictly greater, so equal keys compare false both ways, as a sort's ordering needs.
  const auto farFirst = [](const Item& a, const Item& b) { return a.Key > b.Key; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::vector<Item> expected = Make(c.Count, c.Key);
    std::stable_sort(expected.begin(), expected.end(), farFirst);
    std::vector<Item> sorted = Make(c.Count, c.Key);
    SortKeepingOrder(sorted, farFirst);
    EXPECT_EQ(sorted, expected);
  }
}

TEST(SortKeepingOrderTest, ALongListAfterAShortOneIsSortedWhole) {
  // The merge's spare list is kept between calls: a shorter list before must leave no trace.
  std::vector<Item> shortList = Make(40, [](int i) { return i % 3; });
  const auto less = [](const Item& a, const Item& b) { return a.Key < b.Key; };
  SortKeepingOrder(shortList, less);
  std::vector<Item> longList = Make(300, [](int i) { return (i * 37) % 11; });
  std::vector<Item> expected = longList;
  std::stable_sort(expected.begin(), expected.end(), less);
  SortKeepingOrder(longList, less);
  EXPECT_EQ(longList, expected);
  // Rebuilt from the same keys because shortList was sorted in place; it must still hold its own
  // result after the longer sort.
  std::vector<Item> again = Make(40, [](int i) { return i % 3; });
  std::stable_sort(again.begin(), again.end(), less);
  EXPECT_EQ(shortList, again);
}

}  // namespace
}  // namespace quiver
