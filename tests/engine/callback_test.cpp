// Callbacks: called with their arguments wherever the callable is kept (inside or on the heap),
// moved without copying, destroyed exactly once; made from something empty, empty themselves.
// Shared callbacks: one callable between their copies, alive while any copy is.

#include <gtest/gtest.h>

#include <array>
#include <functional>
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

// "if (onDone) onDone();" must skip a callback made from nothing: a wrapper that holds something
// empty would be called and fail.
TEST(Callbacks, MadeFromSomethingEmptyTheyAreEmptyAndFromSomethingFullTheyCall) {
  using Signature = int(int);
  int (*const noFunction)(int) = nullptr;
  struct Case {
    const char* what;
    Callback<Signature> callback;
    bool full;
  } cases[] = {
      {"an empty std::function", std::function<Signature>(), false},
      {"a null function pointer", noFunction, false},
      {"an empty callback of another signature", Callback<long(int)>(), false},
      {"an empty shared callback", SharedCallback<Signature>(), false},
      {"a std::function of a function", std::function<Signature>(&Twice), true},
      {"a function pointer", &Twice, true},
      {"a callback of another signature", Callback<long(int)>(&Twice), true},
      {"a shared callback", SharedCallback<Signature>(&Twice), true},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.what);
    EXPECT_EQ(static_cast<bool>(item.callback), item.full);
    if (item.full) {
      EXPECT_EQ(item.callback(3), 6);
    }
  }
  const SharedCallback<Signature> sharedFromEmpty = std::function<Signature>();
  EXPECT_FALSE(sharedFromEmpty);
}

TEST(SharedCallbacks, CopiesShareOneCallableThatLivesWhileAnyCopyDoes) {
  auto token = std::make_shared<int>(0);
  SharedCallback<void()> first = [token] { ++*token; };
  SharedCallback<void()> second = first;
  EXPECT_EQ(token.use_count(), 2);  // shared, not copied
  first();
  second();
  EXPECT_EQ(*token, 2);
  first = nullptr;
  EXPECT_FALSE(first);
  EXPECT_EQ(token.use_count(), 2);
  second = nullptr;
  EXPECT_EQ(token.use_count(), 1);
}

// The kept handler replaces itself while it runs (a popup shown again from its own onClosed):
// called through a copy, its captures stay alive to the end of the call.
TEST(SharedCallbacks, AHandlerCalledThroughACopyOutlivesItsReplacementDuringTheCall) {
  struct Owner {
    SharedCallback<void()> kept;
    std::string seen;
    void Fire() {
      const SharedCallback<void()> running = kept;
      running();
    }
  } owner;
  const std::string word(40, 'w');  // on the heap: a destroyed capture would be read after free
  owner.kept = [&owner, word] {
    owner.kept = [&owner] { owner.seen += "|next"; };
    owner.seen += word.substr(0, 4);
  };
  owner.Fire();
  owner.Fire();
  EXPECT_EQ(owner.seen, "wwww|next");
}

}  // namespace
}  // namespace quiver
