#pragma once
// Per-build settings: identifiers issued for one build of the game, fixed when the build is
// configured. They are identifiers, not secrets. Each has a placeholder of the right shape, used
// unless the build defines the macro (see sdk/README.md):
//
//   QUIVER_APPLICATION_ID                this build's application identifier (default: the
//                                        development one, so local builds get the cheat menu)
//   QUIVER_DEV_APPLICATION_ID            the development build's application identifier:
//                                        reverse-domain, 41 characters in five dot-separated parts
//   QUIVER_AD_UNIT_BANNER                ad unit identifiers: 32 lowercase hexadecimal digits each
//   QUIVER_AD_UNIT_INTERSTITIAL
//   QUIVER_AD_UNIT_REWARDED
//   QUIVER_ATTRIBUTION_TOKEN_LEVEL_10    attribution tokens for the milestones at raw levels
//   ... _20, _30, _40, _50               10, 20, 30, 40, 50: six lowercase letters or digits each
//
// A value of the wrong shape stops the build (BuildSettings.cpp checks them at compile time).

#include <array>
#include <cstdint>
#include <string_view>

#ifndef QUIVER_APPLICATION_ID
#define QUIVER_APPLICATION_ID QUIVER_DEV_APPLICATION_ID
#endif
#ifndef QUIVER_DEV_APPLICATION_ID
#define QUIVER_DEV_APPLICATION_ID "com.quiver.development.arcade.quiverswarm"
#endif
#ifndef QUIVER_AD_UNIT_BANNER
#define QUIVER_AD_UNIT_BANNER "0000000000000000000000000000ba01"
#endif
#ifndef QUIVER_AD_UNIT_INTERSTITIAL
#define QUIVER_AD_UNIT_INTERSTITIAL "00000000000000000000000000001e02"
#endif
#ifndef QUIVER_AD_UNIT_REWARDED
#define QUIVER_AD_UNIT_REWARDED "00000000000000000000000000003e03"
#endif
#ifndef QUIVER_ATTRIBUTION_TOKEN_LEVEL_10
#define QUIVER_ATTRIBUTION_TOKEN_LEVEL_10 "lvl010"
#endif
#ifndef QUIVER_ATTRIBUTION_TOKEN_LEVEL_20
#define QUIVER_ATTRIBUTION_TOKEN_LEVEL_20 "lvl020"
#endif
#ifndef QUIVER_ATTRIBUTION_TOKEN_LEVEL_30
#define QUIVER_ATTRIBUTION_TOKEN_LEVEL_30 "lvl030"
#endif
#ifndef QUIVER_ATTRIBUTION_TOKEN_LEVEL_40
#define QUIVER_ATTRIBUTION_TOKEN_LEVEL_40 "lvl040"
#endif
#ifndef QUIVER_ATTRIBUTION_TOKEN_LEVEL_50
#define QUIVER_ATTRIBUTION_TOKEN_LEVEL_50 "lvl050"
#endif

namespace quiver::sdk {

struct AttributionMilestone {
  int32_t RawLevel = 0;
  std::string_view Token;
};

struct BuildSettings {
  std::string_view ApplicationId;
  std::string_view DevelopmentApplicationId;
  std::string_view BannerAdUnitId;
  std::string_view InterstitialAdUnitId;
  std::string_view RewardedAdUnitId;
  // Raw levels 10, 20, 30, 40, 50 in rising order, each with its token.
  std::array<AttributionMilestone, 5> AttributionMilestones;
};

// This build's settings; the same object for the whole process.
[[nodiscard]] const BuildSettings& GetBuildSettings();

// The attribution token for a won raw level, or empty when that level is no milestone.
[[nodiscard]] std::string_view AttributionTokenForLevel(int32_t rawLevel);

// Shape checks, also used at compile time on the configured values.
[[nodiscard]] constexpr bool IsAdUnitIdShape(std::string_view id) {
  if (id.size() != 32) return false;
  for (const char c : id) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

[[nodiscard]] constexpr bool IsAttributionTokenShape(std::string_view token) {
  if (token.size() != 6) return false;
  for (const char c : token) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

// Reverse-domain: 41 characters, five non-empty parts of letters, digits, "-" or "_" between dots.
[[nodiscard]] constexpr bool IsDevelopmentApplicationIdShape(std::string_view id) {
  if (id.size() != 41) return false;
  int parts = 1;
  size_t partLength = 0;
  for (const char c : id) {
    if (c == '.') {
      if (partLength == 0) return false;
      ++parts;
      partLength = 0;
    } else if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_') {
      ++partLength;
    } else {
      return false;
    }
  }
  return parts == 5 && partLength > 0;
}

}  // namespace quiver::sdk
