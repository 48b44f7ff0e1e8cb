/*
 * Builds a playable level in code from a RunLevel and drives it through a headless host, so that
 * tests can ride it frame by frame. SetUp makes the services, the world and the host; BuildRun
 * then fills the world, connects the recorders and runs the first frame; the pointer and ride
 * helpers work on what was built. The tests share the resulting pointers and record, which lists
 * events in the order they were raised. Remote values have to be set between SetUp and BuildRun to
 * count during set-up. SetUp does not clear record, so a test that builds more than once clears
 * the parts it compares.
 */
#include "run_fixture.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationClips.h"
#include "engine/anim/AnimationController.h"
#include "engine/core/Random.h"
#include "engine/drag/FingerMovementReader.h"
#include "engine/drag/LocalPositionClamp.h"
#include "engine/drag/ManualTranslate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Node.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplineJunction.h"
#include "engine/spline/SplinePositioner.h"
#include "game/content/GameFacades.h"
#include "game/core/Gameplay.h"
#include "game/economy/WalletAPI.h"
#include "game/run/Arrow.h"
#include "game/run/ArrowSpawner.h"
#include "game/run/ArrowSpreadData.h"
#include "game/run/CoinCarrier.h"
#include "game/run/Door.h"
#include "game/run/Enemy.h"
#include "game/run/EnemyHealth.h"
#include "game/run/FinishLine.h"
#include "game/run/GatesNavigator.h"
#include "game/run/JunctionSwitcher.h"
#include "game/run/MovingDoor.h"
#include "game/run/PathAnalyzer.h"
#include "game/run/Swarm.h"
#include "game/services/HapticAPI.h"
#include "game/services/RemoteConfigAPI.h"

namespace quiver::testing {

namespace {

void ResetFacades() { ResetGameFacades(); }

// The fork joins the trunk at its point 4 of 0..6, so the trunk goes on past it.
constexpr int FORK_POINT = 4;
// For a trunk of 60 this is 60 * 4 / 6 = 40, the z of trunk point 4. The branches start from it,
// so their first point meets the trunk there.
constexpr float FORK_POINT_Z(float trunk) { return trunk * static_cast<float>(FORK_POINT) / 6.0f; }

// Creates a node held at a percent of the track by a SplinePositioner, with an offset such as a
// sideways shift in x. Rows, enemies, the analyzer zone and the finish line are placed this way.
Node& Placed(World& world, const char* name, Spline& onTrack, double percent, Vec3 offset, Node* parent = nullptr) {
  Node& node = world.CreateNode(name, parent);
  auto& place = node.AddComponent<SplinePositioner>();
  place.SetSpline(&onTrack);
  place.SetPercent(percent);
  place.SetOffset(offset);
  return node;
}

}  // namespace

// The order matters. The facades are reset first, so that the attachments below are not undone;
// the preferences exist before the wallet is attached to them, and the world before the host that
// refers to it. The fixed seed makes random draws repeat from run to run.
void RunTest::SetUp() {
  ResetFacades();
  Random::Shared().Seed(12345);
  remote = std::make_shared<sdk::RemoteStore>();
  RemoteConfigAPI::Attach(remote);
  preferences = std::make_unique<MemoryPreferenceStore>();
  WalletAPI::Attach(*preferences);
  world = std::make_unique<World>();
  host = std::make_unique<HeadlessHost>(*world);
}

// Goes in the reverse direction: the host refers to the world and goes first, and the preferences
// outlive the facade reset because the wallet was attached to them. The level pointers and vectors
// are left dangling until the next BuildRun fills them.
void RunTest::TearDown() {
  host.reset();
  world.reset();
  ResetFacades();
  preferences.reset();
}

void RunTest::SetRemote(std::string_view key, std::string_view value) {
  // The value lives in the current store, which the next SetUp replaces, so it has to be set again
  // after each SetUp.
  remote->Set(sdk::RemoteSource::CommandLine, key, value);
}

// Expects a world fresh from SetUp. The arrow, row and enemy lists are refilled on each call, but
// fork, leftBranch and rightBranch are written only when the level has a fork.
void RunTest::BuildRun(const RunLevel& level) {
  World& w = *world;
  // Built asleep under one root and woken at the end, as a loaded scene wakes after its build.
  Node& root = w.CreateNode("Level");
  root.SetActive(false);

  // -- the track (a trunk and two branches when the level forks) --
  Node& trackNode = w.CreateNode("Track", &root);
  track = &trackNode.AddComponent<Spline>();
  track->SetPercentMode(SplinePercentMode::ByPoint);
  // With a fork, its TrunkLength counts and TrackLength is ignored.
  const float trunk = level.Fork ? level.Fork->TrunkLength : level.TrackLength;
  std::vector<Vec3> trunkPoints;
  // Seven evenly spaced points on a straight line make a percent by point match a share of the
  // length: 0.3 of a 200-unit track is at z = 60.
  for (int i = 0; i <= 6; ++i) trunkPoints.push_back({0.0f, 0.0f, trunk * static_cast<float>(i) / 6.0f});
  track->SetPoints(trunkPoints);
  if (level.Fork) {
    const float b = level.Fork->BranchLength;
    // Lays five points on a straight line that leaves the trunk sideways and forward. With b = 60
    // on a 60-unit trunk, the left branch runs from (0, 0, 40) to (-30, 0, 88). Its real length is
    // about 0.94 of BranchLength, as the steps are 0.5 and 0.8 of it.
    auto branch = [&](const char* name, float side) {
      Node& n = w.CreateNode(name, &root);
      auto& s = n.AddComponent<Spline>();
      s.SetPercentMode(SplinePercentMode::ByPoint);
      std::vector<Vec3> points;
      for (int i = 0; i <= 4; ++i) {
        const float k = static_cast<float>(i) / 4.0f;
        points.push_back({side * 0.5f * b * k, 0.0f, FORK_POINT_Z(trunk) + 0.8f * b * k});
      }
      s.SetPoints(points);
      return &s;
    };
    leftBranch = branch("LeftBranch", -1.0f);
    rightBranch = branch("RightBranch", 1.0f);
    Node& forkNode = w.CreateNode("Fork", &root);
    fork = &forkNode.AddComponent<SplineJunction>();
    // The trunk joins at its point 4 and each branch at its point 0, the points that FORK_POINT_Z
    // makes coincide.
    fork->AddConnection(*track, FORK_POINT);
    fork->AddConnection(*leftBranch, 0);
    fork->AddConnection(*rightBranch, 0);
    // The zone needs both ends; with only one of them given, none is built.
    if (level.Fork->AnalyzerFrom && level.Fork->AnalyzerTo) {
      const double from = *level.Fork->AnalyzerFrom, to = *level.Fork->AnalyzerTo;
      Node& zone = Placed(w, "Analyzer", *track, (from + to) * 0.5, Vec3(0.0f), &root);
      zone.AddComponent<PathAnalyzer>();
      auto& box = zone.AddComponent<BoxCollider>();
      box.IsTrigger = true;
      // The zone is centred between the two percents and as deep as their distance. From 0.2 to
      // 0.4 on a trunk of 60 it is centred at z = 18 and 12 deep, so it covers 12 to 24.
      box.Size = {8.0f, 4.0f, static_cast<float>((to - from) * trunk)};
    }
  }

  // -- the gameplay object and the navigator below it --
  Node& gameplayNode = w.CreateNode("Gameplay", &root);
  gameplayNode.SetTag("Gameplay");
  gameplay = &gameplayNode.AddComponent<Gameplay>();
  spawner = &gameplayNode.AddComponent<ArrowSpawner>();
  Node& navigatorNode = w.CreateNode("Navigator", &gameplayNode);
  navigator = &navigatorNode.AddComponent<GatesNavigator>();
  navigator->ArrowSpawner = spawner;
  auto spread = std::make_shared<ArrowSpreadData>();
  spread->Curve = level.Curve;
  navigator->ArrowSpreadData = spread;
  navigator->RoadHalfWidth = level.RoadHalfWidth;

  // -- the swarm --
  Node& holderNode = w.CreateNode("ArrowHolder", &root);
  holderNode.SetTag("ArrowHolder");
  holder = &holderNode.AddComponent<SplineFollower>();
  holder->SetSpline(track, 0.0);
  // The holder follows the track and the mover below it shifts sideways, so steering is a local x
  // that does not disturb the ride.
  mover = &w.CreateNode("LeftRightMover", &holderNode);
  mover->SetTag("LeftRightMover");
  mover->AddComponent<FingerMovementReader>();
  mover->AddComponent<ManualTranslate>();
  mover->AddComponent<LocalPositionClamp>();
  // The analyzer zones notice the mover by its own small shape. Trailing behind the formation, it
  // never reaches an enemy before the arrows do.
  if (level.Fork) {
    auto& moverShape = mover->AddComponent<SphereCollider>();
    moverShape.Radius = 0.05f;
    // The default pool of 20 trails back to z = -0.36 as laid out, well ahead of this sphere at
    // -2.
    moverShape.Center = {0.0f, 0.0f, -2.0f};
  }
  if (level.Fork) holderNode.AddComponent<JunctionSwitcher>();
  swarm = &w.CreateNode("Swarm", mover);
  swarm->SetTag("Arrows");
  auto& swarmMarker = swarm->AddComponent<Swarm>();
  Node& formation = w.CreateNode("Formation", swarm);
  arrows.clear();
  // A given Formation sets the pool's size, and PoolSize is then ignored.
  const int pool = level.Formation.empty() ? level.PoolSize : static_cast<int>(level.Formation.size());
  for (int i = 0; i < pool; ++i) {
    Node& a = w.CreateNode("Arrow_" + std::to_string(i), &formation);
    // Five across, rows trailing backward: every arrow starts behind the holder.
    const float x = (static_cast<float>(i % 5) - 2.0f) * level.ArrowSpacing;
    const float z = -static_cast<float>(i / 5) * level.ArrowSpacing;
    a.SetLocalPosition(level.Formation.empty() ? Vec3(x, 0.0f, z) : level.Formation[static_cast<size_t>(i)]);
    auto& capsule = a.AddComponent<CapsuleCollider>();
    capsule.Radius = 0.03f;
    capsule.Height = 0.3f;
    capsule.Axis = CapsuleAxis::Z;
    arrows.push_back(&a.AddComponent<Arrow>());
    // The first ActiveAtStart arrows are shown and the rest wait hidden. A number above the pool
    // just shows the whole pool.
    a.SetActive(i < level.ActiveAtStart);
  }
  swarmMarker.Arrows = arrows;

  // -- gates --
  Node& doors = w.CreateNode("Doors", &root);
  doors.SetTag("Doors");
  rows.clear();
  for (size_t r = 0; r < level.Rows.size(); ++r) {
    const RowSpec& row = level.Rows[r];
    std::vector<Door*> gates;
    for (size_t g = 0; g < row.Gates.size(); ++g) {
      const GateSpec& wanted = row.Gates[g];
      // A moving gate has a row of its own, as the sweep depends on the row's offset.
      Node& rowNode = Placed(w, "Row", *track, row.Percent, Vec3(row.Offset, 0.0f, 0.0f), &doors);
      Node& gate = w.CreateNode("Door_" + std::to_string(r) + "_" + std::to_string(g), &rowNode);
      gate.SetLocalPosition({wanted.X, 0.0f, 0.0f});
      auto& door = gate.AddComponent<Door>();
      door.Bonus = wanted.Bonus;
      door.Amount = wanted.Amount;
      door.Red = Material{{1.0f, 0.2f, 0.2f}, 0.5f, true};
      door.Blue = Material{{0.2f, 0.4f, 1.0f}, 0.5f, true};
      door.Glass = &gate.AddComponent<MeshRenderer>(MeshKind::Box);
      auto& box = gate.AddComponent<BoxCollider>();
      box.IsTrigger = true;
      box.Size = {wanted.Width, 3.0f, 0.2f};
      if (wanted.Moving) {
        // The component sits on the row node and refers to the door below it, so the gate's local
        // x can change while the row stays in place.
        auto& moving = rowNode.AddComponent<MovingDoor>();
        moving.Door = &door;
        moving.Duration = wanted.Duration;
      }
      gates.push_back(&door);
    }
    // Added even for a row without gates, so that rows keeps the indexes of level.Rows.
    rows.push_back(gates);
  }

  // -- enemies --
  Node& mid = w.CreateNode("MidEnemies", &root);
  mid.SetTag("MidEnemies");
  enemies.clear();
  for (size_t k = 0; k < level.Enemies.size(); ++k) {
    const EnemySpec& wanted = level.Enemies[k];
    Node& e = Placed(w, wanted.Boss ? "Boss" : "Enemy", *track, wanted.Percent, Vec3(wanted.X, 0.0f, 0.0f),
                     wanted.Boss ? &root : &mid);
    // The number is the place in level.Enemies, counted across bosses too: a regular enemy
    // followed by a boss gives "Enemy_0" and "Boss_1". The "death:" events carry these names.
    e.SetName((wanted.Boss ? "Boss_" : "Enemy_") + std::to_string(k));
    Node& chest = w.CreateNode("Chest", &e);
    chest.SetLocalPosition({0.0f, 1.2f, 0.0f});
    auto& health = e.AddComponent<EnemyHealth>();
    health.enemyType = wanted.Type;
    health.chestPoint = &chest;
    health.arrowToSpawn = [](Node& n) { n.AddComponent<MeshRenderer>(MeshKind::Box); };
    auto& anim = e.AddComponent<AnimationController>();
    anim.AddState("Death", AnimationClips::FallOver());
    auto& enemy = e.AddComponent<Enemy>();
    enemy.IsBoss = wanted.Boss;
    enemy.Animator = &anim;
    if (wanted.PaysCoins) {
      // The name lets a test find the coin burst below the enemy. An enemy that does not pay gets
      // no CoinCarrier at all.
      e.AddComponent<CoinCarrier>().BurstTemplate = [](Node& n) { n.SetName("Burst"); };
    }
    auto& box = e.AddComponent<BoxCollider>();
    box.IsTrigger = true;
    // Far wider than the default formation, which is 0.48 across, so a centred swarm enters it
    // with several arrows.
    box.Size = {3.0f, 3.0f, 0.5f};
    enemies.push_back(&enemy);
  }

  // -- the finish line --
  const bool finishOnTrack = level.FinishPercent >= 0.0 && level.FinishPercent <= 1.0;
  Node& finishNode = Placed(w, "FinishLine", *track, finishOnTrack ? level.FinishPercent : 1.0, Vec3(0.0f), &root);
  finish = &finishNode.AddComponent<FinishLine>();
  if (finishOnTrack) {
    auto& box = finishNode.AddComponent<BoxCollider>();
    box.IsTrigger = true;
    box.Size = {10.0f, 4.0f, 0.3f};
  }
  navigator->FinishLine = finish;

  if (level.NavigatorNavigates) {
    navigator->Navigate(
        [this] {
          ++record.GameStarted;
          record.Events.push_back("started");
        },
        [this](std::vector<Arrow*> passed) {
          ++record.Finished;
          // The size is read before the vector is moved from in the next line.
          record.Events.push_back("finished:" + std::to_string(passed.size()));
          record.FinishedArrows = std::move(passed);
        },
        [this] {
          ++record.RanOut;
          record.Events.push_back("ranout");
        });
  }

  // Connected while the root still sleeps, so events raised as the level wakes are recorded too;
  // tests that compare Events clear them after the build. The tests also rely on "out" coming
  // before "ranout", an order that moving these subscriptions can change.
  spawner->OnArrowCountChanged.Subscribe([this](int32_t n) { record.Events.push_back("count:" + std::to_string(n)); });
  spawner->OnRanOutOfArrows.Subscribe([this] { record.Events.push_back("out"); });
  for (Enemy* enemy : enemies) {
    enemy->OnOutOfHitPoints.Subscribe(
        [this](Enemy& e, EnemyHealth&) { record.Events.push_back("death:" + e.GetNode().Name()); });
  }

  // Wakes the finished tree at once, so components find their fields and neighbours in place; the
  // frame after it completes the set-up.
  root.SetActive(true);
  host->RunFrame();
}

void RunTest::Press(Vec2 at) {
  // The event is only queued and takes effect in a later frame. The position is kept because
  // MoveBy counts from it.
  world->GetSystem<Input>().QueueEvent({PointerEvent::Kind::Down, 0, at});
  _pointer = at;
}

void RunTest::MoveBy(float dxPixels) {
  // Steps add up, since the event carries an absolute position: after a press at 540, two moves of
  // 100 end at 740.
  _pointer.x += dxPixels;
  world->GetSystem<Input>().QueueEvent({PointerEvent::Kind::Move, 0, _pointer});
}

void RunTest::Release() { world->GetSystem<Input>().QueueEvent({PointerEvent::Kind::Up, 0, _pointer}); }

void RunTest::SetMoverX(float x) {
  const Vec3 p = mover->LocalPosition();
  mover->SetLocalPosition({x, p.y, p.z});
}

bool RunTest::RideToFinish(int maxFrames) {
  // The result is false when maxFrames pass first, so callers should assert it.
  return host->RunUntil([this] { return finish->alreadyHit; }, maxFrames);
}

bool RunTest::RideTo(double percent, int maxFrames) {
  // Stops after the first frame at or beyond the percent, so a fast ride may overshoot a little.
  return host->RunUntil([this, percent] { return holder->Percent() >= percent; }, maxFrames);
}

// Counts shown arrows of the pool, not the swarm's count: a count of 600 with a pool of 40 gives
// at most 40.
int RunTest::VisibleArrows() const {
  return static_cast<int>(
      std::count_if(arrows.begin(), arrows.end(), [](const Arrow* a) { return a->GetNode().ActiveSelf(); }));
}

int RunTest::HapticCount(sdk::HapticKind kind) const {
  const auto& played = HapticAPI::Instance().Feedback().Played();
  return static_cast<int>(std::count(played.begin(), played.end(), kind));
}

}  // namespace quiver::testing
