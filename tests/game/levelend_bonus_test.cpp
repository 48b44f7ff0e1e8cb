// The multiplier bonus run: the row's range in both variants, the platform multiplier ladder, the
// row layout and its 300-arrow cap, payouts held back with the multiplier, and the one end.

#include <cmath>

#include "levelend_fixture.h"

namespace quiver::testing {
namespace {

// Each test builds a small swarm and a bonus rig in a fresh world, starts the flow, then drives it
// through trigger calls, finger input and simulated time. Row width, wallet multiplier, holder
// speed and the end callback are read back as results. BuildBonus must come before StartRun or
// PassPlatform, since it sets the pointers they use; SetUp resets only the end counter. Tests that
// loop over cases call TearDown and then SetUp themselves, so that no case inherits the wallet,
// swarm or speed of the one before.
class BonusTest : public LevelEndTest {
 protected:
  void SetUp() override {
    LevelEndTest::SetUp();
    ended = 0;
  }

  // Wires the rig while it is inactive and activates it only once the track, camera, platforms and
  // finish line are all assigned, then runs one frame. The camera starts at priority 0, so a later
  // rise can be put down to the flow.
  void BuildBonus(int pool, int active, int platforms = 5) {
    BuildSwarm(pool, active);
    Node& rig = world->CreateNode("BonusEnd");
    rig.SetActive(false);  // the level keeps the rig inactive until the flow picks it
    bonus = &rig.AddComponent<LevelEndBonusWithMultipliers>();
    Node& trackNode = rig.CreateChild("BonusTrack");
    bonusTrack = &trackNode.AddComponent<Spline>();
    bonusTrack->SetPoints({{50, 0, 0}, {50, 0, 400}});
    bonus->Computer = bonusTrack;
    Node& cameraNode = rig.CreateChild("BonusCamera");
    camera = &cameraNode.AddComponent<VirtualCamera>();
    camera->SetPriority(0);
    bonus->BonusCamera = camera;
    for (int i = 0; i < platforms; ++i) {
      bonus->Platforms.push_back(&rig.CreateChild("Platform_" + std::to_string(i)).AddComponent<MultiplierPlatform>());
    }
    bonus->FinishLine = &rig.CreateChild("BonusFinish").AddComponent<FinishLine>();
    rig.SetActive(true);
    Node& shapeNode = world->CreateNode("Shape");
    shape = &shapeNode.AddComponent<SphereCollider>();
    host->RunFrame();
  }

  void StartRun(bool fullAutomatic) {
    bonus->StartFlow(fullAutomatic, shown, spawner, [this] { ++ended; });
  }

  // The swarm rides over platform k: entered by several arrows, then left.
  void PassPlatform(int k) {
    // Two enters and two exits stand for several arrows. Callers expect one step of the ladder per
    // call, so this also relies on the platform ignoring the repeats.
    MultiplierPlatform& platform = *bonus->Platforms[static_cast<size_t>(k)];
    platform.OnTriggerEnter(*shape);
    platform.OnTriggerEnter(*shape);
    host->RunFrame();
    platform.OnTriggerExit(*shape);
    platform.OnTriggerExit(*shape);
    host->RunFrame();
  }

  LevelEndBonusWithMultipliers* bonus = nullptr;
  Spline* bonusTrack = nullptr;
  VirtualCamera* camera = nullptr;
  SphereCollider* shape = nullptr;
  // A counter rather than a flag, so that a second call of the end callback would show.
  int ended = 0;
};

TEST_F(BonusTest, TheRowWidensByTheLadderAsPlatformsAreLeftInBothVariantsWithoutAPress) {
  // Entry 0 is the half width before any platform, and entry k + 1 the one after platform k is
  // left. The row stops widening at 2.3, which the third platform already reaches.
  const float expected[] = {0.3f, 1.1f, 1.5f, 2.3f, 2.3f, 2.3f};
  for (const bool fullAutomatic : {true, false}) {
    SCOPED_TRACE(fullAutomatic ? "full-automatic" : "semi-automatic");
    // The framework has already run SetUp once, so each pass tears down first; the framework's own
    // TearDown then closes the last pass.
    TearDown();
    SetUp();
    BuildBonus(20, 10);
    StartRun(fullAutomatic);
    host->RunSeconds(0.7f);
    EXPECT_FLOAT_EQ(bonus->MaxX(), expected[0]);
    EXPECT_FLOAT_EQ(bonus->MinX(), -expected[0]);
    for (int k = 0; k < 5; ++k) {
      PassPlatform(k);
      EXPECT_FLOAT_EQ(bonus->MaxX(), expected[k + 1]) << "after platform " << k;
      EXPECT_FLOAT_EQ(bonus->MinX(), -expected[k + 1]) << "after platform " << k;
    }
  }
}

TEST_F(BonusTest, SemiAutomaticHeldFingerWidensTheRowBetweenTheRungAndTheTop) {
  // The widths fit 0.3 + 2.0 * f, where f is the distance from the press divided by 200, held
  // between 0.2 and 1. Held at 620, the finger is 120 away: f = 0.6 and the half width is 1.5. At
  // 500 it has not moved, so f = 0.2 gives 0.7. At 380 the direction is reversed but the width is
  // again 1.5.
  const struct {
    float heldAt;
    float halfWidth;
  } cases[] = {{620.0f, 1.5f}, {500.0f, 0.7f}, {800.0f, 2.3f}, {1000.0f, 2.3f}, {380.0f, 1.5f}, {440.0f, 0.9f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heldAt);
    TearDown();
    SetUp();
    BuildBonus(20, 10);
    StartRun(false);
    host->RunSeconds(0.7f);
    // The press gets a frame of its own before the move, so that the distance is measured from 500
    // and not from the place the finger ends up.
    Press(500.0f);
    host->RunFrame();
    MoveTo(c.heldAt);
    host->RunFrame();
    EXPECT_FLOAT_EQ(bonus->PressedAt(), 500.0f);
    EXPECT_NEAR(bonus->MaxX(), c.halfWidth, 1e-5f);
    EXPECT_NEAR(bonus->MinX(), -c.halfWidth, 1e-5f);
    // Laid out at once, evenly from the left end to the right end.
    EXPECT_NEAR(shown.front()->GetNode().LocalPosition().x, -c.halfWidth, 1e-5f);
    EXPECT_NEAR(shown.back()->GetNode().LocalPosition().x, c.halfWidth, 1e-5f);
  }
}

TEST_F(BonusTest, SemiAutomaticPressInTheFirstSixTenthsOfASecondDoesNothing) {
  BuildBonus(20, 10);
  StartRun(false);
  host->RunSeconds(0.2f);
  // The press lands at about 0.2 s and the run is checked at about 0.4 s, both inside the closed
  // period. A move of 300 would otherwise give the full 2.3. PressedAt stays at -1, its value
  // while no press has been taken.
  Press(500.0f);
  host->RunFrame();
  MoveTo(800.0f);
  host->RunSeconds(0.2f);
  EXPECT_FALSE(bonus->CanSpread());
  EXPECT_FLOAT_EQ(bonus->MaxX(), 0.3f);
  EXPECT_FLOAT_EQ(bonus->PressedAt(), -1.0f);
}

TEST_F(BonusTest, FullAutomaticIgnoresAHeldFinger) {
  BuildBonus(20, 10);
  StartRun(true);
  host->RunSeconds(0.7f);
  Press(500.0f);
  host->RunFrame();
  MoveTo(900.0f);
  host->RunSeconds(0.3f);
  EXPECT_FLOAT_EQ(bonus->MaxX(), 0.3f);
}

TEST_F(BonusTest, EachPlatformEnteredRaisesTheWalletMultiplierUpTheLadderAndTheEndResetsIt) {
  BuildBonus(20, 10);
  StartRun(true);
  host->RunFrame();
  // The steps themselves grow, by 1.2, 1.4, 1.6, 1.8 and 2.0 from a starting multiplier of 1: 1 +
  // 1.2 = 2.2, then 2.2 + 1.4 = 3.6.
  const float ladder[] = {2.2f, 3.6f, 5.2f, 7.0f, 9.0f};
  for (int k = 0; k < 5; ++k) {
    PassPlatform(k);
    EXPECT_NEAR(WalletAPI::Instance().Multiplier, ladder[k], 1e-5f) << "after platform " << k;
  }
  bonus->FinishBonusLevel();
  EXPECT_FLOAT_EQ(WalletAPI::Instance().Multiplier, 1.0f);
}

TEST_F(BonusTest, APayoutDuringTheRunIsHeldBackWithTheMultiplierAndLaterPayoutsArePlain) {
  BuildBonus(20, 10);
  WalletAPI& wallet = WalletAPI::Instance();
  wallet.HandlePassedFinishLine(10);
  StartRun(true);
  PassPlatform(0);
  PassPlatform(1);
  wallet.UpdateCoins(5);
  // Two platforms make the multiplier 3.6, so 5 coins become 18. After the reset the next 5 count
  // once: 18 + 5 = 23.
  EXPECT_EQ(wallet.TemporaryCoins(), 18);
  EXPECT_EQ(wallet.Coins(), 0);
  bonus->FinishBonusLevel();
  wallet.UpdateCoins(5);
  EXPECT_EQ(wallet.TemporaryCoins(), 23);
}

TEST_F(BonusTest, TheRowIsEvenlySpacedFromItsLeftEndAndNeverLaysOutMoreThanThreeHundred) {
  // laidOut is the smallest of the count, the list length and 300. The spacing is the width of 3.0
  // divided by the gaps, laidOut - 1: 31 arrows give 3.0 / 30 = 0.1. A single arrow has no gap to
  // divide by and stays at the left end.
  const struct {
    const char* name;
    int pool;
    int count;
    size_t listed;  // arrows in the list handed over
    int laidOut;
    float spacing;
  } cases[] = {
      {"31 arrows over -1.5 .. 1.5", 40, 31, 31, 31, 0.1f},
      {"one arrow at the left end", 40, 1, 1, 1, 0.0f},
      {"a count of 450 lays out 300", 300, 450, 300, 300, 3.0f / 299.0f},
      {"a list shorter than the count lays out the list", 40, 20, 8, 8, 3.0f / 7.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    BuildBonus(c.pool, std::min(c.pool, c.count));
    // The swarm is built with no more active arrows than the pool holds, so a count above the pool
    // has to be set afterwards.
    if (c.count > c.pool) spawner->SetInitialArrowCount(c.count, false);
    ASSERT_EQ(spawner->CurrentArrowCount(), c.count);
    bonus->StartFlow(true, ArrowList(pooled.begin(), pooled.begin() + static_cast<long>(c.listed)), spawner, [] {});
    host->RunSeconds(0.5f);  // the start's own layout is done
    // Leaving a platform is enough to widen the row; no enter is needed.
    bonus->Platforms[0]->OnTriggerExit(*shape);
    bonus->Platforms[1]->OnTriggerExit(*shape);  // rung 3: -1.5 .. 1.5
    host->RunSeconds(0.3f);
    ASSERT_FLOAT_EQ(bonus->MaxX(), 1.5f);
    const float z = pooled[0]->GetNode().LocalPosition().z;
    for (int k = 0; k < c.laidOut; ++k) {
      const Vec3 at = pooled[static_cast<size_t>(k)]->GetNode().LocalPosition();
      EXPECT_NEAR(at.x, -1.5f + c.spacing * static_cast<float>(k), 1e-4f) << "arrow " << k;
      EXPECT_FLOAT_EQ(at.z, z) << "arrow " << k;
      EXPECT_LE(std::fabs(at.y), 0.05f) << "arrow " << k;
    }
    // When the row uses the whole pool there is no arrow past it to index.
    if (static_cast<size_t>(c.laidOut) < pooled.size()) {
      // The first arrow past the row was never laid out: it still stands in formation.
      const Arrow* past = pooled[static_cast<size_t>(c.laidOut)];
      EXPECT_EQ(past->GetNode().LocalPosition(), past->InitialLocalPosition);
    }
  }
}

TEST_F(BonusTest, TheSwarmJumpsOntoTheBonusTrackAndBuildsUpToFourTimesTheGameSpeed) {
  SetRemote("GameSpeed", "10");
  BuildBonus(20, 10);
  // Moving the holder to the middle first makes the later 0.0 proof that the start put it back to
  // the beginning.
  holder->SetPercent(0.5);
  StartRun(true);
  EXPECT_EQ(holder->GetSpline(), bonusTrack);
  EXPECT_DOUBLE_EQ(holder->Percent(), 0.0);
  EXPECT_FLOAT_EQ(holder->FollowSpeed, 10.0f);
  EXPECT_EQ(camera->Priority(), LevelEndBonusWithMultipliers::BONUS_PRIORITY);
  host->RunSeconds(5.0f);
  EXPECT_GT(holder->FollowSpeed, 10.0f);
  EXPECT_LT(holder->FollowSpeed, 40.0f);
  host->RunSeconds(5.1f);
  EXPECT_FLOAT_EQ(holder->FollowSpeed, 40.0f);
}

TEST_F(BonusTest, TheRunEndsOnceWhetherTheFinishLineOrRunningOutComesFirstOrBoth) {
  const struct {
    const char* name;
    bool finishLine;
    bool ranOut;
  } cases[] = {{"finish line", true, false}, {"ran out", false, true}, {"both", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    BuildBonus(20, 10);
    StartRun(true);
    host->RunSeconds(1.0f);
    PassPlatform(0);
    // Without a moving holder here, the zero speed checked below would prove nothing about
    // braking.
    ASSERT_GT(holder->FollowSpeed, 0.0f);
    // In the last case both signals arrive with no frame between them, so the second must be
    // ignored at once.
    if (c.finishLine) bonus->FinishLine->OnFinishLinePassed.Raise();
    if (c.ranOut) spawner->OnRanOutOfArrows.Raise();
    EXPECT_EQ(ended, 1);
    EXPECT_FLOAT_EQ(WalletAPI::Instance().Multiplier, 1.0f);
    host->RunSeconds(0.25f);
    EXPECT_FLOAT_EQ(holder->FollowSpeed, 0.0f);  // braked to a stop
    // A build-up that was still running would lift the speed above zero again during this second.
    host->RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(holder->FollowSpeed, 0.0f);  // and the build-up is gone
    EXPECT_EQ(ended, 1);
  }
}

TEST_F(BonusTest, ThePlatformRaisesEachOfItsEventsOnceHoweverManyArrowsPass) {
  BuildBonus(4, 4, 1);
  MultiplierPlatform& platform = *bonus->Platforms[0];
  int hits = 0;
  int exits = 0;
  platform.OnHit.Subscribe([&] { ++hits; });
  platform.OnExit.Subscribe([&] { ++exits; });
  for (int i = 0; i < 3; ++i) platform.OnTriggerEnter(*shape);
  for (int i = 0; i < 3; ++i) platform.OnTriggerExit(*shape);
  // Entering again after the exits must not raise OnHit a second time: the platform does not
  // rearm.
  platform.OnTriggerEnter(*shape);
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(exits, 1);
}

TEST_F(BonusTest, TheBonusCameraFollowsAndLooksAtTheArrowHolderWhenEnabled) {
  BuildBonus(4, 4);
  const Node* holderNode = &holder->GetNode();
  // StartRun is never called here, so activating the rig and running one frame must be enough to
  // set both targets.
  EXPECT_EQ(world->Resolve(camera->Follow()), holderNode);
  EXPECT_EQ(world->Resolve(camera->LookAt()), holderNode);
}

}  // namespace
}  // namespace quiver::testing
