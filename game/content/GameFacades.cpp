/*
 * Passes the reset on to each facade's own ResetForTests, wallet first and ads last.
 */
#include "game/content/GameFacades.h"

#include "game/economy/WalletAPI.h"
#include "game/services/AdsAPI.h"
#include "game/services/HapticAPI.h"
#include "game/services/RemoteConfigAPI.h"

namespace quiver {

void ResetGameFacades() {
  WalletAPI::ResetForTests();
  RemoteConfigAPI::ResetForTests();
  HapticAPI::ResetForTests();
  AdsAPI::ResetForTests();
}

}  // namespace quiver
