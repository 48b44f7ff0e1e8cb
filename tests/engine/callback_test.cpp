// Callbacks: called with their arguments wherever the callable is kept (inside or on the heap),
// moved without copying, destroyed exactly once.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <numeric>
#include <string>
#include <utility>

#include "engine/core/Callback.h"

namespace quiver {
namespace {

struct Adder {
  int base;
  int Add(int n) const { return base + n; }
};

int Twice(int n) { return 2 * n; }

// The same question, "3 goes in, what comes out", for every kind of callable a Callback keeps.
TEST(Callbacks, EveryKindOfCallableIsCalledWithItsArguments) {
  const Adder adder{10};
  const std::string suffix(40, 'x');  // a capture that is no plain copy of bytes: kept on the heap
  const std::array<int, 8> many = {1, 2, 3, 4, 5, 0, 0, 0};  // more bytes than the inline room
  struct Case {
    const char* what;
    Callback<int(int)> callback;
    int expected;
  } cases[] = {
      {"a plain function", &Twice, 6},
      {"a lambda holding a pointer", [&adder](int n) { return adder.Add(n); }, 13},
      {"a member function and its object", [p = &adder, m = &Adder::Add](int n) { return (p->*m)(n); }, 13},
      {"a lambda holding a string", [suffix](int n) { return n + static_cast<int>(suffix.size()); }, 43},
      {"a lambda larger than the inline room", [many](int n) { return n + std::accumulate(many.begin(), many.end(), 0); }, 18},
  };
  for (Case& item : cases) {
    SCOPED_TRACE(item.what);
    ASSERT_TRUE(item.callback);
    EXPECT_EQ(item.callback(3), item.expected);
    Callback<int(int)> moved = std::move(item.callback);
    EXPECT_FALSE(item.callback);  // NOLINT(bugprone-use-after-move): a moved-from callback is empty
    EXPECT_EQ(moved(3), item.expected);
  }
}

TEST(Callbacks, AHeldCallableIsDestroyedOnceWhenEmptiedOrDestroyed) {
  auto token = std::make_shared<int>(0);
  {
    Callback<void()> first = [token] { ++*token; };
    EXPECT_EQ(token.use_count(), 2);
    Callback<void()> second = std::move(first);
    second();
    EXPECT_EQ(token.use_count(), 2);  // moved, not copied
    Callback<void()> third;
    third = std::move(second);
    third = nullptr;
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_FALSE(third);
    third = [token] { ++*token; };
    EXPECT_EQ(token.use_count(), 2);
  }
  EXPECT_EQ(token.use_count(), 1);
  EXPECT_EQ(*token, 1);
}

TEST(Callbacks, AMutableLambdaKeepsItsStateBetweenCalls) {
  Callback<int()> counter = [n = 0]() mutable { return ++n; };
  counter();
  counter();
  EXPECT_EQ(counter(), 3);
}

}  // namespace
}  // namespace quiver
