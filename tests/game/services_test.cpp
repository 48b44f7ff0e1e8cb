/*
 * Each case builds its own World and checks what its Services leave behind in the preference store
 * or the shared event record.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/World.h"
#include "sdk/Services.h"

namespace quiver {
namespace {

// Services is fetched before the swap, so a store remembered from then would leave the new one at
// 0. The reference is taken before the move empties the pointer.
TEST(Services, TheRatingPromptRemembersItselfInWhicheverStoreTheWorldHoldsNow) {
  World world;
  sdk::Services& services = world.GetSystem<sdk::Services>();
  auto store = std::make_unique<MemoryPreferenceStore>();
  MemoryPreferenceStore& installed = *store;
  world.GetSystem<Preferences>().SetStore(std::move(store));  // the host swaps stores after start-up
  EXPECT_TRUE(services.Rating().Show());
  EXPECT_EQ(installed.GetInt("RatingPromptShown", 0), 1);
}

// The analytics event takes index 0 and "lvl010" index 1; the size is asserted first so that a
// missing event cannot cause a read past the end.
TEST(Services, AnalyticsAndAttributionShareOneRecordInOrder) {
  World world;
  sdk::Services& services = world.GetSystem<sdk::Services>();
  services.Analytics().LevelCompleted(10);
  services.Attribution().TrackEvent("lvl010");
  ASSERT_EQ(services.Recorder().Events().size(), 2u);
  EXPECT_EQ(services.Recorder().Events()[1].Token, "lvl010");
}

}  // namespace
}  // namespace quiver
