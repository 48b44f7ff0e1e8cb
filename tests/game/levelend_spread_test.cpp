// The spread phase of the standard end: the drag that fans the formation out, its 0.2 s gate, the
// release rule, the hint on the first three levels, the cameras and the throw request at 2 s.

#include <cmath>
#include <string>
#include <vector>

#include "levelend_fixture.h"

namespace quiver::testing {
namespace {

constexpr float W = 1080.0f;

class SpreadTest : public LevelEndTest {
 protected:
  void SetUp() override {
    LevelEndTest::SetUp();
    throwRequests = 0;
    requested.clear();
    requestedAt = -1.0;
  }

  void BuildSpreader() {
    BuildSwarm(12, 12);
    Node& rig = world->CreateNode("StandardEnd");
    Node& wideNode = rig.CreateChild("Wide");
    wide = &wideNode.AddComponent<VirtualCamera>();
    wide->SetPriority(0);
    Node& closeNode = rig.CreateChild("CloseUp");
    closeUp = &closeNode.AddComponent<VirtualCamera>();
    closeUp->SetPriority(0);
    Node& spreaderNode = rig.CreateChild("Spreader");
    spreader = &spreaderNode.AddComponent<ArrowsSpreader>();
    spreader->Wide = wide;
    spreader->CloseUp = closeUp;
    Node& ui = world->CreateNode("UI");
    ui.SetTag("UI");
    hintNode = &ui.CreateChild("SpreadHint");
    hintNode->AddComponent<SpreadTutorialView>();
    hintNode->SetActive(false);
    host->RunFrame();
  }

  void StartSpread() {
    spreader->Spread(shown, [this](const ArrowList& list) {
      ++throwRequests;
      requested = list;
      requestedAt = Now();
    });
  }

  // Every shown arrow stands at its formation place scaled by (fx, fy, fz).
  void ExpectScaled(float fx, float fy, float fz) const {
    for (const Arrow* arrow : shown) {
      const Vec3 x0 = arrow->InitialLocalPosition;
      const Vec3 at = arrow->GetNode().LocalPosition();
      EXPECT_NEAR(at.x, fx * x0.x, 1e-4f) << arrow->GetNode().Name();
      EXPECT_NEAR(at.y, fy * x0.y, 1e-4f) << arrow->GetNode().Name();
      EXPECT_NEAR(at.z, fz * x0.z, 1e-4f) << arrow->GetNode().Name();
    }
  }

  VirtualCamera* wide = nullptr;
  VirtualCamera* closeUp = nullptr;
  ArrowsSpreader* spreader = nullptr;
  Node* hintNode = nullptr;
  int throwRequests = 0;
  ArrowList requested;
  double requestedAt = -1.0;
};

struct DragCase {
  const char* name;
  float pressAt;    // pixels
  float dx;         // pixels from the press
  float p;          // the spread while held
  float keptAfter;  // _currentPercent after release
  float anchorWhileHeld;
};

TEST_F(SpreadTest, DragsSetTheSpreadAndReleasesKeepItBetweenZeroAndOne) {
  const DragCase cases[] = {
      {"quarter screen right", 300.0f, W * 0.25f, 0.5f, 0.5f, 300.0f},
      {"half screen right", 300.0f, W * 0.5f, 1.0f, 1.0f, 300.0f},
      {"beyond half screen right holds at 1", 300.0f, W * 0.6f, 1.0f, 1.0f, 300.0f + W * 0.6f - W * 0.5f},
      {"smallest leftward jumps to -0.065", 540.0f, -1.0f, -0.065f, 0.0f, 540.0f},
      {"quarter screen left", 700.0f, -W * 0.25f, -0.5f, 0.0f, 700.0f},
      {"beyond half screen left holds at -1", 700.0f, -W * 0.52f, -1.0f, 0.0f, 700.0f - W * 0.52f + W * 0.5f},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    BuildSpreader();
    StartSpread();
    host->RunSeconds(0.25f);  // past the gate, arrows back in formation
    Press(c.pressAt);
    host->RunFrame();
    MoveTo(c.pressAt + c.dx);
    host->RunFrame();
    ExpectScaled(30.0f * c.p + 1.0f, 0.6f * c.p + 1.0f, 15.0f * c.p + 1.0f);
    EXPECT_FLOAT_EQ(spreader->TouchedAt(), c.anchorWhileHeld);
    Release();
    host->RunFrame();
    EXPECT_NEAR(spreader->CurrentPercent(), c.keptAfter, 1e-6f);
    EXPECT_FLOAT_EQ(spreader->TouchedAt(), -1.0f);
    ExpectScaled(30.0f * c.p + 1.0f, 0.6f * c.p + 1.0f, 15.0f * c.p + 1.0f);  // release leaves them
  }
}

TEST_F(SpreadTest, AFingerHeldPastTheLeftEndKeepsTheFullMirroredSpreadUntilItComesBack) {
  // From a kept spread of 0 and of 0.5: the finger goes past -1, stays there, goes further, then
  // comes back right. The spread follows the finger and never snaps back to the kept one.
  struct Step {
    float x;  // pixels, held
    float p;  // the spread it shows
  };
  struct Case {
    const char* name;
    float kept;
    float pressAt;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"from the formation",
       0.0f,
       800.0f,
       {{800.0f - W * 0.6f, -1.0f},
        {800.0f - W * 0.6f, -1.0f},
        {800.0f - W * 0.7f, -1.0f},
        {800.0f - W * 0.7f + W * 0.25f, -0.5f},
        {800.0f - W * 0.7f + W * 0.5f, 0.0f}}},
      {"from a kept half spread",
       0.5f,
       1000.0f,
       {{1000.0f - W * 0.8f, -1.0f}, {1000.0f - W * 0.8f, -1.0f}, {1000.0f - W * 0.8f + W * 0.125f, -0.75f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    BuildSpreader();
    StartSpread();
    host->RunSeconds(0.25f);
    if (c.kept > 0.0f) {
      Press(100.0f);
      host->RunFrame();
      MoveTo(100.0f + W * 0.5f * c.kept);
      host->RunFrame();
      Release();
      host->RunFrame();
      ASSERT_NEAR(spreader->CurrentPercent(), c.kept, 1e-6f);
    }
    Press(c.pressAt);
    host->RunFrame();
    for (size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE(i);
      MoveTo(c.steps[i].x);
      host->RunFrame();
      const float p = c.steps[i].p;
      ExpectScaled(30.0f * p + 1.0f, 0.6f * p + 1.0f, 15.0f * p + 1.0f);
    }
    Release();
    host->RunFrame();
    EXPECT_GE(spreader->CurrentPercent(), 0.0f);
    EXPECT_LE(spreader->CurrentPercent(), 1.0f);
  }
}

TEST_F(SpreadTest, ANewPressStartsFromTheKeptSpreadAndALeftJumpNeverLowersIt) {
  BuildSpreader();
  StartSpread();
  host->RunSeconds(0.25f);
  Press(540.0f);
  host->RunFrame();
  MoveTo(539.0f);
  host->RunFrame();
  Release();
  host->RunFrame();
  EXPECT_FLOAT_EQ(spreader->CurrentPercent(), 0.0f);
  Press(700.0f);  // the next press: back to the formation itself
  host->RunFrame();
  ExpectScaled(1.0f, 1.0f, 1.0f);
  MoveTo(700.0f + W * 0.25f);
  host->RunFrame();
  Release();
  host->RunFrame();
  EXPECT_NEAR(spreader->CurrentPercent(), 0.5f, 1e-6f);
  Press(100.0f);  // held still: the kept half spread
  host->RunFrame();
  ExpectScaled(16.0f, 1.3f, 8.5f);
}

TEST_F(SpreadTest, APressInTheFirstFifthOfASecondCountsOnlyFromTheFirstFrameAfterIt) {
  BuildSpreader();
  StartSpread();
  host->RunSeconds(0.05f);
  Press(300.0f);
  host->RunFrame();
  EXPECT_FALSE(spreader->CanSpread());
  EXPECT_FLOAT_EQ(spreader->TouchedAt(), -1.0f);
  MoveTo(400.0f);
  host->RunUntil([&] { return spreader->CanSpread(); }, 64);
  EXPECT_FLOAT_EQ(spreader->TouchedAt(), -1.0f);  // the gate opens in the tween step, after Update
  host->RunFrame();
  EXPECT_FLOAT_EQ(spreader->TouchedAt(), 400.0f);  // anchored where the finger is then
}

TEST_F(SpreadTest, TheHintShowsOnRawLevelsUpToThreeOnly) {
  const struct {
    int level;
    bool hinted;
  } cases[] = {{1, true}, {3, true}, {4, false}, {9, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    TearDown();
    SetUp();
    SetRawLevel(c.level);
    BuildSpreader();
    StartSpread();
    host->RunSeconds(0.1f);
    EXPECT_FALSE(hintNode->ActiveSelf());
    host->RunSeconds(0.15f);
    EXPECT_EQ(hintNode->ActiveSelf(), c.hinted);
  }
}

TEST_F(SpreadTest, TheWideCameraTakesOverThenTheCloseUpAtTheThrowRequestTwoSecondsIn) {
  BuildSpreader();
  const double start = Now();
  const float containerZ = arrowsNode->LocalPosition().z;
  StartSpread();
  EXPECT_EQ(wide->Priority(), ArrowsSpreader::WIDE_PRIORITY);
  host->RunSeconds(1.9f);
  EXPECT_EQ(throwRequests, 0);
  EXPECT_EQ(closeUp->Priority(), 0);
  host->RunSeconds(0.2f);
  ASSERT_EQ(throwRequests, 1);
  EXPECT_NEAR(requestedAt - start, 2.0, LEVELEND_STEP + 1e-6);
  EXPECT_EQ(requested, shown);
  EXPECT_EQ(closeUp->Priority(), ArrowsSpreader::CLOSE_UP_PRIORITY);
  EXPECT_FALSE(spreader->GetNode().ActiveSelf());
  // The glide stopped where it was: 8 units a second for the two seconds.
  const float glided = arrowsNode->LocalPosition().z - containerZ;
  EXPECT_NEAR(glided, 16.0f, 8.0f * LEVELEND_STEP + 1e-3f);
  host->RunSeconds(0.5f);
  EXPECT_FLOAT_EQ(arrowsNode->LocalPosition().z - containerZ, glided);
  EXPECT_EQ(throwRequests, 1);
}

TEST_F(SpreadTest, ASpreaderSwitchedOffBeforeTwoSecondsAsksForNoThrow) {
  BuildSpreader();
  StartSpread();
  host->RunSeconds(1.0f);
  spreader->GetNode().SetActive(false);
  host->RunSeconds(1.5f);
  EXPECT_EQ(throwRequests, 0);
}

// The throw request may spread again, which replaces the request kept: the request that runs keeps
// what it holds to the end of its call.
TEST_F(SpreadTest, AThrowRequestThatSpreadsAgainRunsToItsEnd) {
  BuildSpreader();
  const std::string first(40, 'f');  // held on the heap: read after it went, the sanitiser tells
  std::string heard;
  spreader->Spread(shown, [this, first, &heard](const ArrowList&) {
    spreader->Spread(shown, [&heard](const ArrowList&) { heard += "|again"; });
    heard += first.substr(0, 5);
  });
  host->RunSeconds(2.1f);
  EXPECT_EQ(heard, "fffff");
}

}  // namespace
}  // namespace quiver::testing
