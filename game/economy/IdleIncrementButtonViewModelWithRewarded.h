#pragma once
// IdleIncrementButtonViewModelWithRewarded: an upgrade offered for watching a rewarded video.

#include "game/economy/IdleIncrementButtonViewModel.h"

namespace quiver {

class IdleIncrementButtonViewModelWithRewarded : public IdleIncrementButtonViewModel {
 public:
  using IdleIncrementButtonViewModel::IdleIncrementButtonViewModel;

  [[nodiscard]] UpgradeOffer Offer() const override { return UpgradeOffer::Rewarded; }
};

}  // namespace quiver
