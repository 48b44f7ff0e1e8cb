#pragma once
// IdleIncrementButtonViewModelWithCash: an upgrade offered for coins.

#include "game/economy/IdleIncrementButtonViewModel.h"

namespace quiver {

class IdleIncrementButtonViewModelWithCash : public IdleIncrementButtonViewModel {
 public:
  IdleIncrementButtonViewModelWithCash() = default;
  IdleIncrementButtonViewModelWithCash(std::string title, int32_t level, int32_t cost, bool canAfford)
      : IdleIncrementButtonViewModel(std::move(title), level), Cost(cost), CanAfford(canAfford) {}

  [[nodiscard]] UpgradeOffer Offer() const override { return UpgradeOffer::Cash; }

  int32_t Cost = 0;        // the price of the next level
  bool CanAfford = false;  // the wallet held at least Cost when the model was built
};

}  // namespace quiver
