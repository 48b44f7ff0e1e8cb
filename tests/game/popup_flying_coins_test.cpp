// The coin burst: where each coin goes and when, what it draws from the shared Random, and the one
// arrival report.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/ui/FadeGroup.h"
#include "game/content/popups/PopupParts.h"
#include "game/ui/FlyingCoins.h"
#include "popup_fixture.h"

namespace quiver::testing {
namespace {

constexpr Vec3 TARGET{380.0f, 860.0f, 0.0f};
constexpr Vec2 ORIGIN{0.0f, -290.0f};

class FlyingCoinsTest : public PopupTest {
 protected:
  FlyingCoinsTest() : burst(popup_parts::CoinBurst(*canvas, "Coins", ORIGIN)) {}

  // The spots the coins will pop out to, drawn from a copy of the shared source.
  [[nodiscard]] std::vector<Vec2> SpotsAhead(size_t coins) const {
    Random copy = Random::Shared();
    std::vector<Vec2> spots;
    for (size_t i = 0; i < coins; ++i) {
      const float rx = copy.Range(-FlyingCoins::SPREAD, FlyingCoins::SPREAD);
      const float ry = copy.Range(-FlyingCoins::SPREAD, FlyingCoins::SPREAD);
      spots.emplace_back(rx, ry);
    }
    return spots;
  }

  FlyingCoins& burst;
};

TEST_F(FlyingCoinsTest, EightCoinsDrawSixteenNumbersRxThenRyPerCoin) {
  ASSERT_EQ(burst.Coins.size(), 8u);
  Random after = Random::Shared();
  for (int i = 0; i < 16; ++i) (void)after.NextU32();
  burst.FlyTo(TARGET, [] {});
  EXPECT_EQ(Random::Shared().NextU32(), after.NextU32());
}

TEST_F(FlyingCoinsTest, EmptySlotsDrawNothingAndFlyNothing) {
  burst.Coins = {nullptr, burst.Coins[1], nullptr};
  Random after = Random::Shared();
  (void)after.NextU32();
  (void)after.NextU32();
  burst.FlyTo(TARGET, [] {});
  EXPECT_EQ(Random::Shared().NextU32(), after.NextU32());
}

struct FlightSample {
  int frame;  // frames after FlyTo
  float opacity;
  bool atSpot;    // at its popped-out spot (local position)
  bool atTarget;  // at the target (world position)
};

// Out-quad, the default easing: the share of the way covered after the share t of the time.
float OutQuad(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }

TEST_F(FlyingCoinsTest, EachCoinPopsOutHangsFliesToTheTargetAndVanishesThere) {
  const std::vector<Vec2> spots = SpotsAhead(burst.Coins.size());
  burst.FlyTo(TARGET, [] {});
  const std::vector<FlightSample> samples = {
      {0, 0.0f, false, false},
      {10, OutQuad((10.0f / 64.0f) / 0.3f), false, false},       // popping out
      {32, 1.0f, true, false},                                   // 0.5 s: at its spot
      {48, 1.0f, true, false},                                   // 0.75 s: still hanging there
      {80, 1.0f, false, true},                                   // 1.25 s: at the target, not yet fading
      {83, 1.0f - OutQuad((3.0f / 64.0f) / 0.1f), false, true},  // fading
      {87, 0.0f, false, true},                                   // 1.36 s: gone, and stays at the target
      {200, 0.0f, false, true},
  };
  int frame = 0;
  for (const FlightSample& s : samples) {
    host.RunFrames(s.frame - frame);
    frame = s.frame;
    for (size_t i = 0; i < burst.Coins.size(); ++i) {
      const FadeGroup& coin = *burst.Coins[i];
      const Node& node = coin.GetNode();
      SCOPED_TRACE("frame " + std::to_string(s.frame) + ", coin " + std::to_string(i));
      EXPECT_NEAR(coin.Alpha, s.opacity, 1e-5f);
      if (s.frame == 0) {
        EXPECT_EQ(node.LocalPosition(), Vec3(0.0f));
      }
      if (s.atSpot) {
        EXPECT_NEAR(node.LocalPosition().x, spots[i].x, 1e-3f);
        EXPECT_NEAR(node.LocalPosition().y, spots[i].y, 1e-3f);
      }
      if (s.atTarget) {
        EXPECT_NEAR(glm::distance(node.Position(), TARGET), 0.0f, 1e-3f);
      }
    }
  }
}

TEST_F(FlyingCoinsTest, OnReachedComesOnceOneAndAQuarterSecondsAfterTheCall) {
  int reached = 0;
  burst.FlyTo(TARGET, [&] { ++reached; });
  host.RunFrames(79);
  EXPECT_EQ(reached, 0);
  host.RunFrame();
  EXPECT_EQ(reached, 1);
  host.RunFrames(200);
  EXPECT_EQ(reached, 1);
}

TEST_F(FlyingCoinsTest, ABurstWithNoCoinsStillReportsItsArrival) {
  burst.Coins.clear();
  int reached = 0;
  burst.FlyTo(TARGET, [&] { ++reached; });
  host.RunFrames(80);
  EXPECT_EQ(reached, 1);
}

TEST_F(FlyingCoinsTest, RestingCoinsNeverCatchTaps) {
  Node& button = popup_parts::Pinned(*canvas, "Below", ORIGIN, Vec2(300.0f));
  popup_parts::Image(button, Picture::ButtonEnabled, Vec4(1.0f));
  // The coins were built first, so the button draws over them; rebuild them on top.
  FlyingCoins& onTop = popup_parts::CoinBurst(*canvas, "CoinsOnTop", ORIGIN);
  host.RunFrame();
  const UiHit hit = world.GetSystem<UiSystem>().HitTest(Vec2(540.0f, 960.0f + ORIGIN.y));
  EXPECT_EQ(hit.Target, &button);
  EXPECT_FALSE(onTop.Coins.empty());
}

}  // namespace
}  // namespace quiver::testing
