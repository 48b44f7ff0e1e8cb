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

  [[nodiscard]] const Value* Find(std::string_view key) const {
    const auto at = LowerBound(key);
    return at != _entries.end() && at->first == key ? &at->second : nullptr;
  }

  [[nodiscard]] Value* Find(std::string_view key) {
    const auto at = LowerBound(key);
    return at != _entries.end() && at->first == key ? &at->second : nullptr;
  }

  // The value now under key: replaced when the key is there, added in its place when not.
  Value& Set(std::string_view key, Value value) {
    auto at = LowerBound(key);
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
  [[nodiscard]] typename std::vector<Entry>::const_iterator LowerBound(std::string_view key) const {
    return std::lower_bound(_entries.begin(), _entries.end(), key,
                            [](const Entry& entry, std::string_view k) { return std::string_view(entry.first) < k; });
  }
  [[nodiscard]] typename std::vector<Entry>::iterator LowerBound(std::string_view key) {
    return std::lower_bound(_entries.begin(), _entries.end(), key,
                            [](const Entry& entry, std::string_view k) { return std::string_view(entry.first) < k; });
  }

  std::vector<Entry> _entries;
};

}  // namespace quiver
