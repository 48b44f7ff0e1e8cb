/*
 * Checks the configured identifiers while compiling, then holds them in one constant object that
 * is handed out by reference. The checks run on the macros and the object is constexpr, so there
 * is no set-up call to make first. Token lookup is a scan over the milestones in that same object.
 */
#include "sdk/settings/BuildSettings.h"

namespace quiver::sdk {
namespace {

static_assert(IsDevelopmentApplicationIdShape(QUIVER_DEV_APPLICATION_ID),
              "QUIVER_DEV_APPLICATION_ID must be a reverse-domain identifier of 41 characters in five parts");
// Only emptiness is refused here, so a build may use an application identifier of another length
// or number of parts than the development one.
static_assert(!std::string_view{QUIVER_APPLICATION_ID}.empty(), "QUIVER_APPLICATION_ID must not be empty");
static_assert(IsAdUnitIdShape(QUIVER_AD_UNIT_BANNER), "QUIVER_AD_UNIT_BANNER must be 32 lowercase hex digits");
static_assert(IsAdUnitIdShape(QUIVER_AD_UNIT_INTERSTITIAL),
              "QUIVER_AD_UNIT_INTERSTITIAL must be 32 lowercase hex digits");
static_assert(IsAdUnitIdShape(QUIVER_AD_UNIT_REWARDED), "QUIVER_AD_UNIT_REWARDED must be 32 lowercase hex digits");
static_assert(IsAttributionTokenShape(QUIVER_ATTRIBUTION_TOKEN_LEVEL_10) &&
                  IsAttributionTokenShape(QUIVER_ATTRIBUTION_TOKEN_LEVEL_20) &&
                  IsAttributionTokenShape(QUIVER_ATTRIBUTION_TOKEN_LEVEL_30) &&
                  IsAttributionTokenShape(QUIVER_ATTRIBUTION_TOKEN_LEVEL_40) &&
                  IsAttributionTokenShape(QUIVER_ATTRIBUTION_TOKEN_LEVEL_50),
              "QUIVER_ATTRIBUTION_TOKEN_LEVEL_* must each be six lowercase letters or digits");

// The views point at string literals, which live as long as the process. Each level is paired with
// its token by hand: the asserts check a token's shape, not that it sits beside the right level.
constexpr BuildSettings SETTINGS = {
    .ApplicationId = QUIVER_APPLICATION_ID,
    .DevelopmentApplicationId = QUIVER_DEV_APPLICATION_ID,
    .BannerAdUnitId = QUIVER_AD_UNIT_BANNER,
    .InterstitialAdUnitId = QUIVER_AD_UNIT_INTERSTITIAL,
    .RewardedAdUnitId = QUIVER_AD_UNIT_REWARDED,
    .AttributionMilestones = {{{10, QUIVER_ATTRIBUTION_TOKEN_LEVEL_10},
                               {20, QUIVER_ATTRIBUTION_TOKEN_LEVEL_20},
                               {30, QUIVER_ATTRIBUTION_TOKEN_LEVEL_30},
                               {40, QUIVER_ATTRIBUTION_TOKEN_LEVEL_40},
                               {50, QUIVER_ATTRIBUTION_TOKEN_LEVEL_50}}},
};

}  // namespace

const BuildSettings& GetBuildSettings() { return SETTINGS; }

std::string_view AttributionTokenForLevel(int32_t rawLevel) {
  for (const AttributionMilestone& milestone : SETTINGS.AttributionMilestones) {
    // Exact match only: 20 finds its token, while 25 runs through the list and yields an empty
    // view.
    if (milestone.RawLevel == rawLevel) return milestone.Token;
  }
  return {};
}

}  // namespace quiver::sdk
