/*
 * Creates the single instance on first use and destroys it on reset.
 */
#include "game/services/HapticAPI.h"

namespace quiver {

std::unique_ptr<HapticAPI> HapticAPI::_instance;

HapticAPI& HapticAPI::Instance() {
  if (!_instance) _instance.reset(new HapticAPI());
  return *_instance;
}

// References taken from an earlier Instance() call dangle after this.
void HapticAPI::ResetForTests() { _instance.reset(); }

}  // namespace quiver
