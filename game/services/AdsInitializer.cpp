/*
 * Attaches the World first, because Init finds the ad service through it.
 */
#include "game/services/AdsInitializer.h"

#include "game/services/AdsAPI.h"

namespace quiver {

void AdsInitializer::Awake() {
  AdsAPI::Attach(GetWorld());
  AdsAPI::Init();
}

}  // namespace quiver
