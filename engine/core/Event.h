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

template <class... Args>
class Event {
 public:
  using Handler = Callback<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  SubscriptionId Subscribe(Handler handler) { return Add(std::move(handler), nullptr, {}); }

  // Subscribes a member function; it can be unsubscribed by the same object and member.
  template <class T>
  SubscriptionId Subscribe(T* object, void (T::*method)(Args...)) {
    return Add([object, method](Args... args) { (object->*method)(args...); }, object, KeyOf(method));
  }

  void Unsubscribe(SubscriptionId id) {
    Replace([&](std::vector<Entry>& entries) {
      for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->id == id) {
          entries.erase(it);
          return;
        }
      }
    });
  }

  // Removes the most recent subscription of this object and member, if any.
  template <class T>
  void Unsubscribe(T* object, void (T::*method)(Args...)) {
    const MethodKey key = KeyOf(method);
    Replace([&](std::vector<Entry>& entries) {
      for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->object == object && it->method == key) {
          entries.erase(std::next(it).base());
          return;
        }
      }
    });
  }

  // Removes every subscription made with this object.
  void UnsubscribeAll(const void* object) {
    Replace([&](std::vector<Entry>& entries) {
      std::erase_if(entries, [&](const Entry& e) { return e.object == object; });
    });
  }

  void Clear() { _entries.reset(); }

  void Raise(Args... args) const {
    const std::shared_ptr<const std::vector<Entry>> snapshot = _entries;
    if (!snapshot) return;
    for (const Entry& entry : *snapshot) (*entry.handler)(args...);
  }

  [[nodiscard]] size_t Count() const { return _entries ? _entries->size() : 0; }
  [[nodiscard]] bool Empty() const { return Count() == 0; }

 private:
  using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;

  struct Entry {
    SubscriptionId id;
    std::shared_ptr<const Handler> handler;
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

  SubscriptionId Add(Handler handler, const void* object, MethodKey key) {
    const SubscriptionId id = ++_nextId;
    auto shared = std::make_shared<const Handler>(std::move(handler));
    Replace([&](std::vector<Entry>& entries) { entries.push_back({id, std::move(shared), object, key}); });
    return id;
  }

  template <class Edit>
  void Replace(Edit edit) {
    auto next = _entries ? std::make_shared<std::vector<Entry>>(*_entries) : std::make_shared<std::vector<Entry>>();
    edit(*next);
    _entries = std::move(next);
  }

  std::shared_ptr<const std::vector<Entry>> _entries;
  SubscriptionId _nextId = 0;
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
