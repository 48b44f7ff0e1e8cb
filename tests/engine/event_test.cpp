// Multicast events: order, snapshots while raising, double subscriptions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace quiver {
namespace {

// Holds a borrowed pointer to the test's journal, so the journal has to outlive each raise that
// reaches this listener.
struct Listener {
  std::vector<std::string>* journal;
  std::string name;
  void HandleCount(int n) { journal->push_back(name + ":" + std::to_string(n)); }
};

// b is subscribed before a, so a result sorted by name or by declaration would fail. The lambda
// comes last, showing that member handlers and plain callables share one order.
TEST(Events, HandlersRunInSubscriptionOrder) {
  std::vector<std::string> journal;
  Event<int> onCount;
  Listener a{&journal, "a"}, b{&journal, "b"};
  onCount.Subscribe(&b, &Listener::HandleCount);
  onCount.Subscribe(&a, &Listener::HandleCount);
  onCount.Subscribe([&](int n) { journal.push_back("lambda:" + std::to_string(n)); });
  onCount.Raise(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"b:3", "a:3", "lambda:3"}));
}

TEST(Events, AHandlerSubscribedTwiceRunsTwiceAndUnsubscribedOnceLeavesOne) {
  std::vector<std::string> journal;
  Event<int> onCount;
  Listener a{&journal, "a"};
  onCount.Subscribe(&a, &Listener::HandleCount);
  onCount.Subscribe(&a, &Listener::HandleCount);
  onCount.Raise(1);
  // Removes one of the two identical subscriptions, which is why the raise of 2 adds a single
  // "a:2" where the raise of 1 added two entries.
  onCount.Unsubscribe(&a, &Listener::HandleCount);
  onCount.Raise(2);
  onCount.Unsubscribe(&a, &Listener::HandleCount);
  onCount.Unsubscribe(&a, &Listener::HandleCount);  // nothing left: harmless
  onCount.Raise(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "a:1", "a:2"}));
}

TEST(Events, ChangesDuringARaiseApplyToTheNextRaise) {
  std::vector<std::string> journal;
  Event<> onTick;
  SubscriptionId second = 0;
  // Captures second by reference because its id is assigned only after this handler has been
  // subscribed. By value, the handler would hold the initial 0.
  onTick.Subscribe([&] {
    journal.push_back("first");
    onTick.Unsubscribe(second);
    onTick.Subscribe([&] { journal.push_back("late"); });
  });
  second = onTick.Subscribe([&] { journal.push_back("second"); });
  onTick.Raise();
  EXPECT_EQ(journal, (std::vector<std::string>{"first", "second"}));
  journal.clear();
  // Runs "first" again, which subscribes another "late", yet only the "late" added during the
  // first raise is heard. The newest one would have to wait for a third raise.
  onTick.Raise();
  EXPECT_EQ(journal, (std::vector<std::string>{"first", "late"}));
}

// The raise's snapshot keeps the handler itself alive: one that unsubscribes itself (or clears
// the event) still owns what it captured until it returns.
TEST(Events, AHandlerThatUnsubscribesItselfKeepsWhatItCapturedUntilItReturns) {
  std::vector<std::string> journal;
  Event<int> onCount;
  const std::string name(40, 'h');  // kept with the handler on the heap
  SubscriptionId self = 0;
  // name is captured by value so the handler owns a copy, while self is captured by reference
  // because Subscribe has not returned its id yet.
  self = onCount.Subscribe([&, name](int n) {
    onCount.Unsubscribe(self);
    onCount.Clear();
    // Reads the captured string after both removals, so the handler's captures must still be alive
    // here.
    journal.push_back(name.substr(0, 1) + std::to_string(n));
  });
  onCount.Raise(1);
  onCount.Raise(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"h1"}));
}

TEST(Events, RaisingWithNoHandlersDoesNothing) {
  Event<int, std::string> onNothing;
  EXPECT_TRUE(onNothing.Empty());
  onNothing.Raise(1, "x");
}

TEST(Events, AScopedSubscriptionEndsWithItsScope) {
  int calls = 0;
  Event<> onTick;
  {
    // The inner braces end the subscription before the second raise, leaving calls at 1.
    ScopedSubscription sub(onTick, onTick.Subscribe([&] { ++calls; }));
    onTick.Raise();
  }
  onTick.Raise();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(onTick.Empty());
}

}  // namespace
}  // namespace quiver
