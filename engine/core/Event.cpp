/*
 * Builds the handler list that raises walk, copying it for each subscription or removal. Removals
 * go by id, by object and method, or by object alone, and one that matches nothing leaves the
 * entries as they were.
 */
#include "engine/core/Event.h"

#include <iterator>
#include <memory>
#include <vector>

namespace quiver {

// Each edit makes a new list from the current one, so a raise walking the old one is left as it is.
template <class Edit>
void EventHandlers::Replace(Edit edit) {
  auto next = _entries ? std::make_shared<std::vector<Entry>>(*_entries) : std::make_shared<std::vector<Entry>>();
  edit(*next);
  _entries = std::move(next);
}

SubscriptionId EventHandlers::Add(std::shared_ptr<const void> handler, const void* object, const MethodKey& key) {
  // Ids count up from 1 and removal does not give them back, so an id already unsubscribed matches
  // nothing later.
  const SubscriptionId id = ++_nextId;
  Replace([&](std::vector<Entry>& entries) { entries.push_back({id, std::move(handler), object, key}); });
  return id;
}

void EventHandlers::Unsubscribe(SubscriptionId id) {
  Replace([&](std::vector<Entry>& entries) {
    for (auto it = entries.begin(); it != entries.end(); ++it) {
      if (it->id == id) {
        entries.erase(it);
        return;
      }
    }
  });
}

void EventHandlers::UnsubscribeLatest(const void* object, const MethodKey& key) {
  Replace([&](std::vector<Entry>& entries) {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
      if (it->object == object && it->method == key) {
        // A reverse iterator's base() lies one past its element: for a match at index 2, it.base()
        // is index 3 and std::next(it).base() is index 2.
        entries.erase(std::next(it).base());
        return;
      }
    }
  });
}

void EventHandlers::UnsubscribeAll(const void* object) {
  Replace([&](std::vector<Entry>& entries) {
    std::erase_if(entries, [&](const Entry& e) { return e.object == object; });
  });
}

}  // namespace quiver
