#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quiver {

// Values by text key, kept in key order in one list: the few dozen keys of a settings layer or a
// read cache are found by a binary search, and walked in order, with no tree of nodes behind them.
// A pointer or reference to a value holds only until the next Set.
template <class Value>
class KeyedList {
 public:
  using Entry = std::pair<std::string, Value>;

  [[nodiscard]] const Value* Find(std::string_view key) const { return FindIn(_entries, key); }
  [[nodiscard]] Value* Find(std::string_view key) { return FindIn(_entries, key); }

  // The value now under key: replaced when the key is there, added in its place when not.
  Value& Set(std::string_view key, Value value) {
    auto at = LowerBound(_entries, key);
    if (at != _entries.end() && at->first == key) {
      at->second = std::move(value);
    } else {
      at = _entries.insert(at, Entry{std::string(key), std::move(value)});
    }
    return at->second;
  }

  void Clear() { _entries.clear(); }
  [[nodiscard]] auto begin() const { return _entries.begin(); }
  [[nodiscard]] auto end() const { return _entries.end(); }

 private:
  // One search for the const and the changing list alike.
  template <class Entries>
  static auto LowerBound(Entries& entries, std::string_view key) {
    return std::lower_bound(entries.begin(), entries.end(), key,
                            [](const Entry& entry, std::string_view k) { return std::string_view(entry.first) < k; });
  }
  template <class Entries>
  static auto FindIn(Entries& entries, std::string_view key) {
    const auto at = LowerBound(entries, key);
    return at != entries.end() && at->first == key ? &at->second : nullptr;
  }

  std::vector<Entry> _entries;
};

}  // namespace quiver
