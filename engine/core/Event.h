#pragma once
// Event<Args...>: a multicast event. Handlers run in the order they subscribed. Subscribing and
// unsubscribing replace the handler list as a whole, so a raise walks a snapshot: a handler that
// subscribes or unsubscribes during a raise changes the next raise, never the current one.
// A handler subscribed twice runs twice; unsubscribing it once leaves one subscription.
//
//   Event<int> OnCountChanged;
//   auto id = OnCountChanged.Subscribe([](int n) { ... });
//   OnCountChanged.Subscribe(this, &ArrowCountView::HandleCountChanged);
//   OnCountChanged.Raise(12);
//   OnCountChanged.Unsubscribe(this, &ArrowCountView::HandleCountChanged);  // the latest match
//   OnCountChanged.Unsubscribe(id);
//
// An event does not keep its subscribers alive. A subscriber that can die before the event must
// unsubscribe (ScopedSubscription does it on destruction).
//
// A handler is a Callback, shared between the handler lists that hold it: a raise that outlives
// the handler's unsubscription still holds it.

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Callback.h"

namespace quiver {

using SubscriptionId = uint64_t;

// What every Event keeps, whatever it carries: the handler list and its edits, made once for all
// of them. A handler is held as an address; only Event knows its type.
class EventHandlers {
 public:
  EventHandlers() = default;
  EventHandlers(const EventHandlers&) = delete;
  EventHandlers& operator=(const EventHandlers&) = delete;

  void Unsubscribe(SubscriptionId id);
  // Removes every subscription made with this object.
  void UnsubscribeAll(const void* object);
  void Clear() { _entries.reset(); }
  [[nodiscard]] size_t Count() const { return _entries ? _entries->size() : 0; }
  [[nodiscard]] bool Empty() const { return Count() == 0; }

 protected:
  using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;

  struct Entry {
    SubscriptionId id;
    std::shared_ptr<const void> handler;
    const void* object;
    MethodKey method;
  };

  template <class M>
  static MethodKey KeyOf(M method) {
    static_assert(sizeof(M) <= sizeof(MethodKey));
    MethodKey key{};
    std::memcpy(key.data(), &method, sizeof(M));
    return key;
  }

  SubscriptionId Add(std::shared_ptr<const void> handler, const void* object, const MethodKey& key);
  // Removes the most recent subscription of this object and member, if any.
  void UnsubscribeLatest(const void* object, const MethodKey& key);

  std::shared_ptr<const std::vector<Entry>> _entries;
  SubscriptionId _nextId = 0;

 private:
  template <class Edit>
  void Replace(Edit edit);
};

template <class... Args>
class Event : public EventHandlers {
 public:
  using Handler = Callback<void(Args...)>;

  SubscriptionId Subscribe(Handler handler) { return Add(std::make_shared<const Handler>(std::move(handler)), nullptr, {}); }

  // Subscribes a member function; it can be unsubscribed by the same object and member.
  template <class T>
  SubscriptionId Subscribe(T* object, void (T::*method)(Args...)) {
    return Add(std::make_shared<const Handler>([object, method](Args... args) { (object->*method)(args...); }),
               object, KeyOf(method));
  }

  using EventHandlers::Unsubscribe;
  // Removes the most recent subscription of this object and member, if any.
  template <class T>
  void Unsubscribe(T* object, void (T::*method)(Args...)) {
    UnsubscribeLatest(object, KeyOf(method));
  }

  void Raise(Args... args) const {
    const std::shared_ptr<const std::vector<Entry>> snapshot = _entries;
    if (!snapshot) return;
    for (const Entry& entry : *snapshot) (*static_cast<const Handler*>(entry.handler.get()))(args...);
  }
};

// Unsubscribes on destruction. Movable, not copyable.
class ScopedSubscription {
 public:
  ScopedSubscription() = default;
  template <class... Args>
  ScopedSubscription(Event<Args...>& event, SubscriptionId id)
      : _unsubscribe([&event, id] { event.Unsubscribe(id); }) {}
  ScopedSubscription(ScopedSubscription&& other) noexcept = default;  // leaves other empty
  ScopedSubscription& operator=(ScopedSubscription&& other) noexcept {
    if (this != &other) {
      Reset();
      _unsubscribe = std::move(other._unsubscribe);
    }
    return *this;
  }
  ~ScopedSubscription() { Reset(); }
  void Reset() {
    if (_unsubscribe) {
      Callback<void()> unsubscribe = std::move(_unsubscribe);
      unsubscribe();
    }
  }
  // Forgets the subscription without removing it (for events that die first).
  void Release() { _unsubscribe = nullptr; }

 private:
  Callback<void()> _unsubscribe;
};

}  // namespace quiver
