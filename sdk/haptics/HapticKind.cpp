/*
 * Turns a kind into its log name with a switch; a value outside the enum ends up as "light
 * impact".
 */
#include "sdk/haptics/HapticKind.h"

namespace quiver::sdk {

std::string_view HapticKindName(HapticKind kind) {
  switch (kind) {
    case HapticKind::LightImpact:
      return "light impact";
    case HapticKind::HeavyImpact:
      return "heavy impact";
    case HapticKind::Success:
      return "success";
    case HapticKind::Warning:
      return "warning";
  }
  return "light impact";
}

}  // namespace quiver::sdk
