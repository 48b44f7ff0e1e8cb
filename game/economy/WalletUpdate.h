#pragma once
// WalletUpdate: one change of the coin balance, as the wallet reports it to the coin counter.

#include <cstdint>

namespace quiver {

struct WalletUpdate {
  int32_t From = 0;  // the balance before the change
  int32_t To = 0;    // the balance after the change

  friend bool operator==(const WalletUpdate&, const WalletUpdate&) = default;
};

}  // namespace quiver
