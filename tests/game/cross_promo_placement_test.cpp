// Where the cross-promotion tile sits while a level waits: never over a gate or an enemy of the
// waiting level, on every shipped level and phone shape; the choice of spot itself from a table.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/content/level/LevelBuilder.h"
#include "game/content/level/LevelLoading.h"
#include "game/services/AdsAPI.h"
#include "game/ui/CrossPromoPlacer.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/AdService.h"
#include "shipped_levels_fixture.h"

namespace quiver {
namespace {

UiRect Box(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y1}}; }

TEST(CrossPromoSpot, TheFirstFreeSpotWinsAndFailingThatTheLeastCovered) {
  struct Case {
    const char* name;
    std::vector<UiRect> obstacles;
    size_t chosen;
  };
  const std::vector<UiRect> spots = {Box(0, 0, 10, 10), Box(0, 20, 10, 30), Box(20, 0, 30, 10)};
  const Case cases[] = {
      {"nothing in the way: the first", {}, 0},
      {"the first covered: the second", {Box(5, 5, 15, 15)}, 1},
      {"touching edges do not cover", {Box(10, 0, 20, 10)}, 0},
      {"the left column covered: the right", {Box(0, 0, 10, 30)}, 2},
      {"all covered: the least", {Box(0, 0, 10, 10), Box(0, 20, 10, 30), Box(28, 8, 40, 40)}, 2},
      {"all covered alike: the first of them", {Box(-100, -100, 100, 100)}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CrossPromoPlacer::PickFreeSpot(spots, c.obstacles), c.chosen) << c.name;
  }
}

struct Phone {
  const char* name;
  Vec2 screen;
};

class CrossPromoPlacementTest : public testing::GameTest {
 protected:
  void SetUp() override {
    AdsAPI::ResetForTests();
    GameTest::SetUp();
    SetLevelDirectory(testing::ShippedLevelsFolder().string());
  }
  void TearDown() override {
    GameTest::TearDown();
    SetLevelDirectory("");
    AdsAPI::ResetForTests();
  }
};

bool Overlaps(const UiRect& a, const UiRect& b) {
  return std::min(a.Max.x, b.Max.x) > std::max(a.Min.x, b.Min.x) &&
         std::min(a.Max.y, b.Max.y) > std::max(a.Min.y, b.Min.y);
}

TEST_F(CrossPromoPlacementTest, TheTileCoversNoGateOrEnemyOfTheWaitingLevel) {
  const Phone phones[] = {{"9:16 window", {540.0f, 960.0f}}, {"tall phone", {1170.0f, 2532.0f}}};
  for (const Phone& phone : phones) {
    for (int level = 1; level <= 20; ++level) {
      SCOPED_TRACE(std::string(phone.name) + ", level " + std::to_string(level));
      TearDown();
      SetUp();
      world->GetSystem<Input>().SetScreenSize(phone.screen);
      GameOptions options;
      options.Ads = "init=0";
      options.Levels = [level](Scene& scene, int32_t) { ASSERT_TRUE(BuildLevelScene(scene, level)); };
      InstallGame(*world, options);
      ASSERT_TRUE(host->RunUntil([this] { return LoadedGameplay() != nullptr; }, 10));
      host->RunSeconds(1.0f);
      ASSERT_TRUE(world->GetSystem<sdk::AdService>().IsCrossPromoVisible());
      const auto* placer = world->FindObjectOfType<CrossPromoPlacer>();
      const auto* overlay = world->FindObjectOfType<sdk::AdOverlay>();
      ASSERT_NE(placer, nullptr);
      ASSERT_NE(overlay, nullptr);
      (void)world->GetSystem<UiSystem>().Layout();
      const UiRect tile = overlay->CrossPromo()->GetComponent<RectTransform>()->ScreenRect();
      const std::vector<UiRect> obstacles = placer->Obstacles();
      EXPECT_FALSE(obstacles.empty()) << "the waiting level shows its first gates";
      for (const UiRect& o : obstacles) {
        EXPECT_FALSE(Overlaps(tile, o)) << "the tile at spot " << placer->ChosenSpot() << " (" << tile.Min.x << ", "
                                        << tile.Min.y << ") covers a gate or enemy at (" << o.Min.x << ", " << o.Min.y
                                        << ")-(" << o.Max.x << ", " << o.Max.y << ")";
      }
    }
  }
}

}  // namespace
}  // namespace quiver
