#pragma once
// IdleIncrementButtonViewModel: what one upgrade button shows, built anew by every render of the
// upgrade panel. The kind of offer is the class: a coin price (IdleIncrementButtonViewModelWithCash)
// or a rewarded video (IdleIncrementButtonViewModelWithRewarded).

#include <cstdint>
#include <string>
#include <utility>

namespace quiver {

class IdleIncrementButtonViewModel {
 public:
  IdleIncrementButtonViewModel() = default;
  IdleIncrementButtonViewModel(std::string title, int32_t level) : Title(std::move(title)), Level(level) {}
  virtual ~IdleIncrementButtonViewModel() = default;

  std::string Title;  // "Arrow" or "Income"
  int32_t Level = 1;  // the current upgrade level
};

}  // namespace quiver
