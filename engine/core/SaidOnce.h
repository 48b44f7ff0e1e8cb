#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quiver {

// The texts already said, for a warning said once per text (a refused value, a level file's
// problems, an unknown key). A list scanned from the start: each holds a handful of texts, and one
// routine serves every kind of message instead of a sorted tree's code for each.
class SaidOnce {
 public:
  // True the first time this text comes, which it then remembers.
  bool First(std::string_view text);
  [[nodiscard]] bool Has(std::string_view text) const;

 private:
  std::vector<std::string> _said;
};

}  // namespace quiver
