// A swarm that grows big keeps to the road: on the shipped levels, every shown arrow stays within
// the road's half-width wherever the player steers, however many arrows the gates have given.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "game/base/SceneTags.h"
#include "game/core/Gameplay.h"
#include "game/run/Arrow.h"
#include "game/run/ArrowSpawner.h"
#include "game/run/GatesNavigator.h"
#include "shipped_levels_fixture.h"

namespace quiver::testing {
namespace {

using SwarmOnRoadTest = ShippedLevelsTest;

// Loads shipped levels, shows a given number of arrows and measures how far the outermost one
// stands from the centre of the road. Each case starts from a fresh level, presses once and keeps
// the pointer down, because the formation is steered only on held frames. The mover is then set to
// several places from far left to far right, with one frame run after each before measuring.
struct SwarmCase {
  int level;
  int count;
  float roadHalfWidth;  // of the level's narrowest road: level 16 narrows to 4 wide
};

TEST_F(SwarmOnRoadTest, EveryShownArrowStaysOnTheRoadWhereverTheSwarmIsSteered) {
  const std::vector<SwarmCase> cases = {
      {1, 50, 3.0f},  {1, 200, 3.0f}, {1, 300, 3.0f}, {1, 500, 3.0f},  {5, 50, 3.0f},
      {5, 200, 3.0f}, {5, 300, 3.0f}, {5, 500, 3.0f}, {16, 300, 2.0f},
  };
  const std::vector<float> moverPlaces = {-1.0f, -0.6f, -0.2f, 0.0f, 0.3f, 0.7f, 1.0f};
  for (const SwarmCase& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", " + std::to_string(c.count) + " arrows");
    TearDown();
    SetUp();
    StartWithLevel(c.level);
    Gameplay* gameplay = LoadedGameplay();
    ASSERT_NE(gameplay, nullptr);
    GatesNavigator* navigator = gameplay->GatesNavigator;
    ASSERT_NE(navigator, nullptr);
    ASSERT_NE(navigator->ArrowSpawner, nullptr);
    // Pins the navigator's own limit to the table, since the final check compares against that
    // limit and would pass too easily if it were too large.
    EXPECT_EQ(navigator->RoadHalfWidth, c.roadHalfWidth);
    Node* holder = world->FindWithTag(Tags::ARROW_HOLDER);
    Node* mover = world->FindWithTag(Tags::LEFT_RIGHT_MOVER);
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(mover, nullptr);

    world->GetSystem<Input>().QueueEvent({PointerEvent::Kind::Down, 0, {540.0f, 600.0f}});
    host->RunFrame();
    navigator->SetInitialArrowCount(c.count, false);
    const std::vector<Arrow*>& pool = navigator->ArrowSpawner->Pool();
    // A pool smaller than the requested count caps what can be shown: 500 asked of a pool of 300
    // would leave 300 to check.
    const size_t shown = std::min(pool.size(), static_cast<size_t>(c.count));
    ASSERT_GT(shown, 0u);

    for (const float place : moverPlaces) {
      SCOPED_TRACE("mover at " + std::to_string(place));
      mover->SetLocalPosition({place, mover->LocalPosition().y, mover->LocalPosition().z});
      host->RunFrame();
      float widest = 0.0f;
      for (size_t i = 0; i < shown; ++i) {
        ASSERT_TRUE(pool[i]->GetNode().ActiveSelf()) << "arrow " << i;
        // Measured in the holder's frame, so x is the offset across the road wherever the ride has
        // got to and whichever way the track turns.
        const Vec3 across = holder->InverseTransformPoint(pool[i]->GetNode().Position());
        widest = std::max(widest, std::abs(across.x));
      }
      EXPECT_LE(widest, navigator->RoadHalfWidth);
    }
  }
}

}  // namespace
}  // namespace quiver::testing
