#pragma once
// The four kinds of haptic feedback the game plays, as the haptic component names them.

#include <array>
#include <string_view>

namespace quiver::sdk {

enum class HapticKind { LightImpact = 0, HeavyImpact = 1, Success = 2, Warning = 3 };

inline constexpr size_t HAPTIC_KIND_COUNT = 4;
inline constexpr std::array<HapticKind, HAPTIC_KIND_COUNT> ALL_HAPTIC_KINDS = {
    HapticKind::LightImpact, HapticKind::HeavyImpact, HapticKind::Success, HapticKind::Warning};

// "light impact", "heavy impact", "success", "warning".
[[nodiscard]] std::string_view HapticKindName(HapticKind kind);

}  // namespace quiver::sdk
