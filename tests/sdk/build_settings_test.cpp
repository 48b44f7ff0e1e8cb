/*
 * Checks the identifiers built into the program by their shape, and the milestone levels by their
 * exact numbers. The first two tests read the settings returned by GetBuildSettings, while the
 * last feeds hand-written text to the three shape predicates that the first one relies on. A
 * failure in the last test therefore makes the results of the first meaningless.
 */
#include "sdk/settings/BuildSettings.h"

#include <gtest/gtest.h>

namespace quiver::sdk {
namespace {

TEST(BuildSettings, EveryIdentifierHasTheShapeItsServiceExpects) {
  const BuildSettings& settings = GetBuildSettings();
  EXPECT_TRUE(IsDevelopmentApplicationIdShape(settings.DevelopmentApplicationId));
  EXPECT_FALSE(settings.ApplicationId.empty());
  for (std::string_view id : {settings.BannerAdUnitId, settings.InterstitialAdUnitId, settings.RewardedAdUnitId}) {
    EXPECT_TRUE(IsAdUnitIdShape(id)) << id;
  }
  EXPECT_NE(settings.BannerAdUnitId, settings.InterstitialAdUnitId);
  EXPECT_NE(settings.InterstitialAdUnitId, settings.RewardedAdUnitId);
  for (const AttributionMilestone& milestone : settings.AttributionMilestones) {
    EXPECT_TRUE(IsAttributionTokenShape(milestone.Token)) << milestone.Token;
  }
}

TEST(BuildSettings, OnlyTheFiveMilestoneLevelsHaveAnAttributionToken) {
  const BuildSettings& settings = GetBuildSettings();
  const int32_t milestones[] = {10, 20, 30, 40, 50};
  // Position matters as well as content: entry i must hold level 10 * (i + 1), and looking that
  // level up must give the same token as the entry.
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(settings.AttributionMilestones[i].RawLevel, milestones[i]);
    EXPECT_EQ(AttributionTokenForLevel(milestones[i]), settings.AttributionMilestones[i].Token);
  }
  // 9, 11 and 21 sit beside milestones, while 60, 100 and -10 are multiples of ten outside the
  // table. All must give empty text, so a lookup can neither round nor test divisibility.
  for (int32_t level : {0, 1, 9, 11, 21, 60, 100, -10}) {
    EXPECT_TRUE(AttributionTokenForLevel(level).empty()) << level;
  }
}

TEST(BuildSettingsShape, RejectsIdentifiersOfTheWrongShape) {
  struct Case {
    std::string_view text;
    bool adUnit;
    bool token;
    bool developmentId;
  };
  // Most rejected rows are near misses. The four-part name still has 41 characters, like the
  // accepted one, so only its part count can reject it.
  const Case cases[] = {
      {"0123456789abcdef0123456789abcdef", true, false, false},
      {"0123456789ABCDEF0123456789ABCDEF", false, false, false},
      {"0123456789abcdef0123456789abcde", false, false, false},
      {"0123456789abcdef0123456789abcdeg", false, false, false},
      {"abc123", false, true, false},
      {"abc12", false, false, false},
      {"ABC123", false, false, false},
      {"abc-12", false, false, false},
      {"com.quiver.development.arcade.quiverswarm", false, false, true},
      {"com.quiver.development.arcadequiverswarm0", false, false, false},  // four parts
      {"com.quiver.development.arcade.quiverswar", false, false, false},   // 40 characters
      {"com..quiver.development.arcadequiverswarm", false, false, false},  // an empty part
      {"com.quiver.development.arcade.quiver warm", false, false, false},
  };
  // Every text goes through all three predicates, which also shows that a text accepted as one
  // kind is refused as the others.
  for (const Case& c : cases) {
    EXPECT_EQ(IsAdUnitIdShape(c.text), c.adUnit) << c.text;
    EXPECT_EQ(IsAttributionTokenShape(c.text), c.token) << c.text;
    EXPECT_EQ(IsDevelopmentApplicationIdShape(c.text), c.developmentId) << c.text;
  }
}

}  // namespace
}  // namespace quiver::sdk
