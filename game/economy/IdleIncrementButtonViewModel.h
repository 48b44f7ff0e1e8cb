#pragma once
// IdleIncrementButtonViewModel: what one upgrade button shows, built anew by every render of the
// upgrade panel. The kind of offer is the class: a coin price (IdleIncrementButtonViewModelWithCash)
// or a rewarded video (IdleIncrementButtonViewModelWithRewarded); each names itself through Offer(),
// so the panel tells them apart without type information at run time (the web build has none).

#include <cstdint>
#include <string>
#include <utility>

namespace quiver {

// What a button's tap pays with; None is a model of neither kind, which the button leaves undrawn.
enum class UpgradeOffer { None, Cash, Rewarded };

class IdleIncrementButtonViewModel {
 public:
  IdleIncrementButtonViewModel() = default;
  IdleIncrementButtonViewModel(std::string title, int32_t level) : Title(std::move(title)), Level(level) {}
  virtual ~IdleIncrementButtonViewModel() = default;

  [[nodiscard]] virtual UpgradeOffer Offer() const { return UpgradeOffer::None; }

  std::string Title;  // "Arrow" or "Income"
  int32_t Level = 1;  // the current upgrade level
};

}  // namespace quiver
