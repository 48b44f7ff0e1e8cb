// The level builder: the node tree a built level hands the gate run, a bad level building nothing,
// and the shipped levels ridden headless (forks by steering side and analyzer zones). The level
// ends the builder adds are covered by levelend_level_test.cpp.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/anim/AnimationController.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Scene.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePositioner.h"
#include "game/content/level/FallbackLevel.h"
#include "game/content/level/LevelBuilder.h"
#include "game/content/level/LevelLoading.h"
#include "game/run/Arrow.h"
#include "game/run/ArrowSpawner.h"
#include "game/run/CoinCarrier.h"
#include "game/run/Door.h"
#include "game/run/Enemy.h"
#include "game/run/EnemyHealth.h"
#include "game/run/GatesNavigator.h"
#include "game/run/Swarm.h"
#include "shipped_levels_fixture.h"

namespace quiver {
namespace {

// Shorthand for touching the screen and for finding the tagged nodes of whichever level the test
// has loaded.
class LevelBuilderTest : public testing::ShippedLevelsTest {
 protected:
  // Only queues the touch: a frame has to run before the game reacts. No release is ever sent, so
  // the finger stays down for the rest of the case.
  void Press() { world->GetSystem<Input>().QueueEvent({PointerEvent::Kind::Down, 0, {540.0f, 600.0f}}); }

  // The tag must exist, since the node is dereferenced right after the check. ASSERT_NE needs a
  // function returning void, so EXPECT_NE reports the missing tag here.
  Node& Tagged(const char* tag) {
    Node* node = world->FindWithTag(tag);
    EXPECT_NE(node, nullptr) << tag;
    return *node;
  }
  // Looks the follower up on each call instead of keeping it, so it also works after a test has
  // replaced the world.
  SplineFollower& Holder() { return *Tagged("ArrowHolder").GetComponent<SplineFollower>(); }
};

TEST_F(LevelBuilderTest, ABuiltLevelCarriesTheTagsAndPartnersTheRunLooksFor) {
  StartWithLevel(3);
  for (const char* tag :
       {"Gameplay", "Doors", "Arrows", "ArrowHolder", "LeftRightMover", "MidEnemies", "ArrowFollowerCamera"}) {
    EXPECT_NE(world->FindWithTag(tag), nullptr) << tag;
  }
  ArrowSpawner* spawner = Tagged("Gameplay").GetComponent<ArrowSpawner>();
  ASSERT_NE(spawner, nullptr);
  EXPECT_EQ(spawner->CurrentArrowCount(), 12);  // the arrows the file leaves active
  // The pool counts the waiting arrows too: 300 in all, of which 12 are in play at the start.
  EXPECT_EQ(spawner->Pool().size(), 300u);

  Swarm* swarm = world->FindObjectOfType<Swarm>();
  ASSERT_NE(swarm, nullptr);
  ASSERT_EQ(swarm->GetArrows().size(), 300u);
  for (size_t i = 0; i < swarm->GetArrows().size(); ++i) {
    const Node& arrow = swarm->GetArrows()[i]->GetNode();
    // Compares the pointers index by index; equal sizes alone would let two different pools, or
    // one pool in two orders, pass.
    EXPECT_EQ(spawner->Pool()[i], swarm->GetArrows()[i]) << "the spawner and the steering see one pool, in one order";
    // Four parents up from an arrow: Arrows, Swarm, LeftRightMover, then ArrowHolder. A node added
    // to or taken out of this chain breaks the check.
    EXPECT_EQ(arrow.Parent()->Parent()->Parent()->Parent(), &Tagged("ArrowHolder")) << arrow.Name();
  }

  const std::vector<Door*>& doors = spawner->AllDoors();
  EXPECT_EQ(doors.size(), 15u);
  for (const Door* door : doors) {
    // The positioner is expected on the door's parent, the collider on the door's own node.
    EXPECT_NE(door->GetNode().Parent()->GetComponent<SplinePositioner>(), nullptr) << door->GetNode().Name();
    EXPECT_NE(door->GetNode().GetComponent<BoxCollider>(), nullptr);
  }

  const std::vector<Enemy*> enemies = Tagged("Gameplay").GetComponentInChildren<GatesNavigator>(true)->AllEnemies();
  ASSERT_EQ(enemies.size(), 5u);
  for (const Enemy* enemy : enemies) {
    const Node& node = enemy->GetNode();
    const EnemyHealth* health = node.GetComponent<EnemyHealth>();
    ASSERT_NE(health, nullptr) << node.Name();
    EXPECT_NE(health->chestPoint, nullptr);
    EXPECT_TRUE(static_cast<bool>(health->arrowToSpawn));
    const BoxCollider* trigger = node.GetComponent<BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->IsTrigger);
    ASSERT_NE(enemy->Animator, nullptr);
    EXPECT_TRUE(enemy->Animator->HasState("Death"));
    const CoinCarrier* coins = node.GetComponent<CoinCarrier>();
    ASSERT_NE(coins, nullptr) << "every enemy of this level pays";
    EXPECT_TRUE(static_cast<bool>(coins->BurstTemplate));
  }
}

TEST_F(LevelBuilderTest, ALevelWithProblemsBuildsNothingAndLogsEachProblem) {
  // A copy of a shipped level, so the changes below leave the file on disk as it is and each
  // problem comes from them.
  LevelFile level = *LoadLevelFile((testing::ShippedLevelsFolder() / "Level_2.json").string()).Level;
  // Zero is judged together with the operation: with divide it breaks the rule of an operand of at
  // least 1, which is the first message expected below.
  level.Gates[0].Right.Amount = 0;
  level.Gates[0].Right.Op = "divide";
  level.Enemies[0].Kind = "dragon";
  // Starts as true, so a false afterwards proves that the builder ran and refused, not that the
  // scene was never loaded.
  bool built = true;
  // The loader holds level and built by reference, so both have to stay alive until the load below
  // has run.
  world->Scenes().SetBuildList(
      {{"Bad", [&](Scene& scene) { built = BuildLevelFromFile(scene, level, "Level_2.json"); }}});
  // Set up before the load, because the problems are logged while the scene is being built.
  LogCapture log;
  log.SetQuiet(true);
  world->Scenes().LoadSceneAsync("Bad");
  host->RunFrame();
  EXPECT_FALSE(built);
  ASSERT_NE(world->Scenes().GetSceneByName("Bad"), nullptr);
  // The scene itself still exists after a refused build; it just holds no nodes, not even those of
  // the level's valid parts.
  EXPECT_TRUE(world->Scenes().GetSceneByName("Bad")->RootNodes().empty());
  EXPECT_TRUE(log.Contains("Level_2.json: gates[0].right.amount: a divide gate needs an operand of at least 1, got 0"));
  // Only the file and field are pinned here, so the rest of this message may change without
  // breaking the test.
  EXPECT_TRUE(log.ContainsSubstring("Level_2.json: enemies[0].kind:"));
}

// Every node of a built level goes by its part and its place in the file ("Gate_2_right",
// "Boss_2_regular"): the look-ups, the reports and anyone reading a scene dump find them by name.
// The fallback level holds each kind of numbered node once or more.
TEST_F(LevelBuilderTest, ABuiltLevelNamesEachNodeByItsPartAndItsPlaceInTheFile) {
  const LevelFile* level = FallbackLevel();
  ASSERT_NE(level, nullptr);
  world->Scenes().SetBuildList({{"Fallback", [&](Scene& scene) {
                                   // ASSERT_TRUE leaves only this lambda, not the test: after a
                                   // failed build the look-ups below still run and report their
                                   // paths as missing.
                                   ASSERT_TRUE(BuildLevelFromFile(scene, *level, std::string(FALLBACK_LEVEL_NAME)));
                                 }}});
  world->Scenes().LoadSceneAsync("Fallback");
  host->RunFrame();
  const Scene* scene = world->Scenes().GetSceneByName("Fallback");
  ASSERT_NE(scene, nullptr);
  // Splits a path at its first slash: "UI/WinPopup/Card/Title" picks the root "UI" and asks it for
  // "WinPopup/Card/Title". The first root of that name decides the result, even when it lacks the
  // rest of the path.
  const auto find = [scene](const std::string& path) -> const Node* {
    const size_t slash = path.find('/');
    for (const Node* root : scene->RootNodes()) {
      if (root->Name() != path.substr(0, slash)) continue;
      // Without a slash the substr above yields the whole path, so the root itself is the answer.
      return slash == std::string::npos ? root : root->Find(path.substr(slash + 1));
    }
    return nullptr;
  };
  // Repeated parts are sampled at a low and a higher index, such as Arrow_0 and Arrow_199, so a
  // row built too short shows up as a missing node.
  for (const char* path : {
           "Tracks/Track_main",
           "Doors/Gate_0_left/Door/PostLeft",
           "Doors/Gate_1_middle/Door/Glass",
           "Doors/Gate_2_right/Door/Label",
           "MidEnemies/Enemy_0_minion/Body/ChestPoint",
           "MidEnemies/Enemy_1_regular/Body/Head",
           "FinishLine/PostRight",
           "FinishLine/Stripe",
           "FinishLine/Banner/Square_0_0",
           "FinishLine/Banner/Square_1_3",
           "ArrowHolder/LeftRightMover/Swarm/Arrows/Arrow_0",
           "ArrowHolder/LeftRightMover/Swarm/Arrows/Arrow_199",
           "StandardLevelEnd/RimLeft",
           "StandardLevelEnd/RunOn",
           "StandardLevelEnd/PlatformEnemies/PlatformEnemy_1_minion",
           "StandardLevelEnd/PlatformEnemies/Boss_2_regular/Body/Crown/Point_4",
           "BonusLevelEnd/BonusTrack",
           "BonusLevelEnd/MultiplierPlatform_3/Label",
           "BonusLevelEnd/BonusEnemies/BonusEnemy_0_minion",
           "UI/ArrowCount/Label",
           "UI/SafeArea/BonusReadout/Caption",
           "UI/SpreadTutorialView/Track",
           "UI/WinPopup/Card/Title",
           "UI/LosePopup/RetryButton/Text",
       }) {
    EXPECT_NE(find(path), nullptr) << path;
  }
}

struct ForkCase {
  const char* what;
  // Local x given to LeftRightMover: negative steers left, positive right.
  float moverX;
  bool zoneAtTheFork;  // an analyzer zone over the last stretch of the trunk
  const char* branch;  // the track node the swarm rides after the first fork
};

// Level_3 holds the first fork; the zone case lays an analyzer zone over the trunk's last fifth.
TEST_F(LevelBuilderTest, TheSwarmTakesTheForkOnTheSideItSteersToUnlessAZoneHoldsItLeft) {
  const ForkCase cases[] = {
      {"steering right", 0.5f, false, "Track_right"},
      {"steering left", -0.5f, false, "Track_left"},
      {"steering right inside an analyzer zone", 0.8f, true, "Track_left"},
  };
  for (const ForkCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The level is built afresh for each case, in a new world. The first TearDown discards the
    // world gtest set up, and gtest's own TearDown ends the last one, so the calls stay paired.
    TearDown();
    SetUp();
    std::optional<LevelFile> level = LoadLevel(3);
    ASSERT_TRUE(level.has_value());
    ASSERT_FALSE(level->Junctions.empty());
    if (c.zoneAtTheFork) {
      LevelAnalyzerZone zone;
      zone.Track = level->StartTrack;
      zone.From = 0.8;
      zone.To = 1.0;
      // Both ends are marked as given, to go with the From and To set by hand above.
      zone.HasFrom = zone.HasTo = true;
      level->AnalyzerZones.push_back(zone);
    }
    StartGame(
        [built = *level](Scene& scene, int32_t) { ASSERT_TRUE(BuildLevelFromFile(scene, built, "Level_3.json")); });
    Node& mover = Tagged("LeftRightMover");
    Press();
    host->RunFrame();
    // Remembered after the ride has begun and before any fork: the swarm has taken a branch once
    // the holder follows another spline than this.
    const Spline* trunk = Holder().GetSpline();
    // Only x changes; y and z keep what the builder gave them.
    mover.SetLocalPosition({c.moverX, mover.LocalPosition().y, mover.LocalPosition().z});
    // The bound of 60 * 30 = 1800 makes a swarm that stays on the trunk fail here instead of
    // riding on without end.
    ASSERT_TRUE(host->RunUntil([&] { return Holder().GetSpline() != trunk; }, 60 * 30)) << "never reached the fork";
    // The branch is known by the node that carries its spline, named after the track.
    EXPECT_EQ(Holder().GetSpline()->GetNode().Name(), c.branch);
  }
}

}  // namespace
}  // namespace quiver
