// Trigger volumes: what enters, stays in and leaves a trigger is reported once per pair and step,
// to both sides; shapes switched off take no part; fast arrows cannot skip thin gates; handlers
// may destroy or switch off anything while the step reports.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "host/headless/HeadlessHost.h"

namespace quiver {
namespace {

constexpr float FPS30 = 1.0f / 30.0f;

// Counts what a node hears; optional hooks let a case act from inside a notification.
struct TriggerLog : Component {
  int Enters = 0, Stays = 0, Exits = 0;
  std::vector<Collider*> Entered;
  std::function<void(Collider&)> WhenEntered;

  void OnTriggerEnter(Collider& other) override {
    ++Enters;
    Entered.push_back(&other);
    if (WhenEntered) WhenEntered(other);
  }
  void OnTriggerStay(Collider& /*other*/) override { ++Stays; }
  void OnTriggerExit(Collider& /*other*/) override { ++Exits; }
  void Reset() {
    Enters = Stays = Exits = 0;
    Entered.clear();
  }
};

// Moves its node forward along z at a fixed speed every frame, as the track follower does.
struct ForwardMover : Component {
  float Speed = 0.0f;
  void Update() override {
    Vec3 p = GetNode().LocalPosition();
    p.z += Speed * GetTime().DeltaTime;
    GetNode().SetLocalPosition(p);
  }
};

enum class Kind { Box, Sphere, Capsule };

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Box:
      return "Box";
    case Kind::Sphere:
      return "Sphere";
    case Kind::Capsule:
      return "Capsule";
  }
  return "?";
}

// A shape of the given kind about half a unit across.
Collider& AddShape(Node& node, Kind kind, bool trigger) {
  Collider* shape = nullptr;
  switch (kind) {
    case Kind::Box: {
      auto& box = node.AddComponent<BoxCollider>();
      box.Size = Vec3(0.5f);
      shape = &box;
      break;
    }
    case Kind::Sphere: {
      auto& sphere = node.AddComponent<SphereCollider>();
      sphere.Radius = 0.25f;
      shape = &sphere;
      break;
    }
    case Kind::Capsule: {
      auto& capsule = node.AddComponent<CapsuleCollider>();
      capsule.Radius = 0.1f;
      capsule.Height = 0.6f;
      capsule.Axis = CapsuleAxis::Z;
      shape = &capsule;
      break;
    }
  }
  shape->IsTrigger = trigger;
  return *shape;
}

struct PhysicsFixture {
  World world;
  HeadlessHost host{world, FPS30};
  Physics& physics = world.GetSystem<Physics>();

  // A gate: a trigger box across the track, with a log.
  TriggerLog& Gate(Vec3 position, Vec3 size, const char* name = "Gate") {
    Node& node = world.CreateNode(name);
    node.SetPosition(position);
    auto& box = node.AddComponent<BoxCollider>();
    box.Size = size;
    box.IsTrigger = true;
    return node.AddComponent<TriggerLog>();
  }

  // An arrow: a plain capsule pointing forward, with a log.
  TriggerLog& Arrow(Vec3 position, Node* parent = nullptr) {
    Node& node = world.CreateNode("Arrow", parent);
    node.SetLocalPosition(position);
    auto& capsule = node.AddComponent<CapsuleCollider>();
    capsule.Radius = 0.05f;
    capsule.Height = 0.6f;
    capsule.Axis = CapsuleAxis::Z;
    return node.AddComponent<TriggerLog>();
  }
};

// [SECTION] enter, stay, exit

struct PairCase {
  Kind Volume;
  Kind Shape;
};

class TriggerCounts : public ::testing::TestWithParam<PairCase> {};

TEST_P(TriggerCounts, ThirtyShapesEnteringOneVolumeGiveThirtyEntersThenStaysThenExits) {
  PhysicsFixture f;
  Node& volumeNode = f.world.CreateNode("Volume");
  AddShape(volumeNode, GetParam().Volume, true);
  volumeNode.SetLocalScale(Vec3(8.0f));  // about 4 units across
  auto& volume = volumeNode.AddComponent<TriggerLog>();

  std::vector<TriggerLog*> shapes;
  for (int i = 0; i < 30; ++i) {
    Node& node = f.world.CreateNode("Shape");
    node.SetPosition(Vec3(-50.0f + 0.1f * i, 0.0f, 0.05f * i));  // far away at first
    AddShape(node, GetParam().Shape, false);
    shapes.push_back(&node.AddComponent<TriggerLog>());
  }
  f.host.RunFrame();
  EXPECT_EQ(volume.Enters, 0);

  // Teleport them in (announced, so no sweep), a small cluster around the centre.
  for (int i = 0; i < 30; ++i) {
    Node& node = shapes[static_cast<size_t>(i)]->GetNode();
    node.SetPosition(Vec3(-0.5f + 0.033f * i, 0.1f * (i % 3), -0.4f + 0.03f * i));
    f.physics.ForgetMotion(node);
  }
  f.host.RunFrame();
  EXPECT_EQ(volume.Enters, 30);
  EXPECT_EQ(volume.Stays, 0);
  for (TriggerLog* shape : shapes) EXPECT_EQ(shape->Enters, 1) << "the shape's own side hears the trigger";
  EXPECT_EQ(f.physics.TouchingPairCount(), 30);

  f.host.RunFrames(3);
  EXPECT_EQ(volume.Enters, 30);
  EXPECT_EQ(volume.Stays, 90);
  EXPECT_EQ(volume.Exits, 0);

  for (TriggerLog* shape : shapes) {
    shape->GetNode().SetPosition(Vec3(50.0f, 0.0f, 0.0f));
    f.physics.ForgetMotion(shape->GetNode());
  }
  f.host.RunFrames(2);
  EXPECT_EQ(volume.Exits, 30);
  EXPECT_EQ(volume.Stays, 90);
  for (TriggerLog* shape : shapes) EXPECT_EQ(shape->Exits, 1);
  EXPECT_EQ(f.physics.TouchingPairCount(), 0);
}

const PairCase kPairCases[] = {
    {Kind::Box, Kind::Capsule},     {Kind::Box, Kind::Sphere},     {Kind::Box, Kind::Box},
    {Kind::Sphere, Kind::Capsule},  {Kind::Sphere, Kind::Sphere},  {Kind::Sphere, Kind::Box},
    {Kind::Capsule, Kind::Capsule}, {Kind::Capsule, Kind::Sphere}, {Kind::Capsule, Kind::Box},
};
INSTANTIATE_TEST_SUITE_P(Shapes, TriggerCounts, ::testing::ValuesIn(kPairCases),
                         [](const ::testing::TestParamInfo<PairCase>& info) {
                           return std::string(KindName(info.param.Volume)) + "Volume" + KindName(info.param.Shape) +
                                  "Shape";
                         });

// [SECTION] who takes part

struct SilentCase {
  const char* Name;
  std::function<void(Node& arrow, Collider& capsule, Node& parent)> Prepare;
};

class ShapesThatTakeNoPart : public ::testing::TestWithParam<SilentCase> {};

TEST_P(ShapesThatTakeNoPart, AreNeverReported) {
  PhysicsFixture f;
  TriggerLog& gate = f.Gate({0, 0, 0}, {4, 3, 1});
  Node& parent = f.world.CreateNode("Swarm");
  TriggerLog& arrow = f.Arrow({0, 0, 0}, &parent);
  const NodeRef arrowRef = arrow.GetNode().Ref();
  GetParam().Prepare(arrow.GetNode(), *arrow.GetNode().GetComponent<Collider>(), parent);
  f.host.RunFrames(3);
  EXPECT_EQ(gate.Enters + gate.Stays + gate.Exits, 0);
  if (f.world.Resolve(arrowRef)) {
    EXPECT_EQ(arrow.Enters + arrow.Stays + arrow.Exits, 0);
  }
}

const SilentCase kSilentCases[] = {
    {"DisabledShape", [](Node&, Collider& c, Node&) { c.SetEnabled(false); }},
    {"InactiveNode", [](Node& n, Collider&, Node&) { n.SetActive(false); }},
    {"InactiveParent", [](Node&, Collider&, Node& p) { p.SetActive(false); }},
    {"AnotherTrigger", [](Node&, Collider& c, Node&) { c.IsTrigger = true; }},
    {"DestroyedBeforeTheStep", [](Node& n, Collider&, Node&) { n.Destroy(); }},
};
INSTANTIATE_TEST_SUITE_P(Cases, ShapesThatTakeNoPart, ::testing::ValuesIn(kSilentCases),
                         [](const ::testing::TestParamInfo<SilentCase>& info) { return std::string(info.param.Name); });

TEST(Triggers, TwoPlainShapesOrAShapeOnTheTriggersOwnNodeAreNeverPaired) {
  PhysicsFixture f;
  Node& enemy = f.world.CreateNode("Enemy");
  auto& volume = enemy.AddComponent<SphereCollider>();
  volume.IsTrigger = true;
  enemy.AddComponent<BoxCollider>();  // its own body
  auto& log = enemy.AddComponent<TriggerLog>();
  TriggerLog& a = f.Arrow({0, 5, 0});
  TriggerLog& b = f.Arrow({0, 5, 0.01f});
  f.host.RunFrames(2);
  EXPECT_EQ(log.Enters, 0);
  EXPECT_EQ(a.Enters + b.Enters, 0);
}

struct SwitchOffCase {
  const char* Name;
  std::function<void(Node& arrow)> Off;
  std::function<void(Node& arrow)> On;
  int ArrowSideExits;  // whether the arrow's own components hear the exit
};

class SwitchingAShapeOffInsideAVolume : public ::testing::TestWithParam<SwitchOffCase> {};

TEST_P(SwitchingAShapeOffInsideAVolume, ReportsAnExitAndSwitchingItOnReportsAnEnter) {
  PhysicsFixture f;
  TriggerLog& gate = f.Gate({0, 0, 0}, {4, 3, 1});
  TriggerLog& arrow = f.Arrow({0, 0, 0});
  f.host.RunFrames(2);
  ASSERT_EQ(gate.Enters, 1);

  GetParam().Off(arrow.GetNode());
  f.host.RunFrames(3);
  EXPECT_EQ(gate.Exits, 1);
  EXPECT_EQ(gate.Stays, 1);
  EXPECT_EQ(arrow.Exits, GetParam().ArrowSideExits);

  GetParam().On(arrow.GetNode());
  f.host.RunFrame();
  EXPECT_EQ(gate.Enters, 2);
}

const SwitchOffCase kSwitchOffCases[] = {
    {"ShapeDisabled", [](Node& n) { n.GetComponent<Collider>()->SetEnabled(false); },
     [](Node& n) { n.GetComponent<Collider>()->SetEnabled(true); }, 1},
    {"NodeDeactivated", [](Node& n) { n.SetActive(false); }, [](Node& n) { n.SetActive(true); }, 0},
};
INSTANTIATE_TEST_SUITE_P(Cases, SwitchingAShapeOffInsideAVolume, ::testing::ValuesIn(kSwitchOffCases),
                         [](const ::testing::TestParamInfo<SwitchOffCase>& info) {
                           return std::string(info.param.Name);
                         });

TEST(Triggers, ADisabledListenerHearsNothingButTheShapeStillCounts) {
  PhysicsFixture f;
  TriggerLog& gate = f.Gate({0, 0, 0}, {4, 3, 1});
  auto& second = gate.GetNode().AddComponent<TriggerLog>();
  second.SetEnabled(false);
  f.Arrow({0, 0, 0});
  f.host.RunFrame();
  EXPECT_EQ(gate.Enters, 1);
  EXPECT_EQ(second.Enters, 0);
}

// Listeners that declare only some of the steps, one of them through the class it derives from:
// each hears exactly the steps its class has, the others' being passed by changes nothing.
struct HearsEntersOnly : Component {
  int Enters = 0;
  void OnTriggerEnter(Collider& /*other*/) override { ++Enters; }
};
struct HearsStaysToo : HearsEntersOnly {
  int Stays = 0;
  void OnTriggerStay(Collider& /*other*/) override { ++Stays; }
};
struct KeepsTheStepsOfItsBase : HearsStaysToo {};

TEST(Triggers, EachListenerHearsTheStepsItsClassDeclares) {
  PhysicsFixture f;
  TriggerLog& gate = f.Gate({0, 0, 0}, {4, 3, 1});
  Node& gateNode = gate.GetNode();
  auto& entersOnly = gateNode.AddComponent<HearsEntersOnly>();
  auto& inherited = gateNode.AddComponent<KeepsTheStepsOfItsBase>();
  TriggerLog& last = gateNode.AddComponent<TriggerLog>();  // after the passed-by ones
  f.Arrow({0, 0, 0});
  for (int i = 0; i < 3; ++i) f.host.RunFrame();
  EXPECT_EQ(entersOnly.Enters, 1);
  EXPECT_EQ(inherited.Enters, 1);
  EXPECT_EQ(inherited.Stays, 2) << "a step declared by the class it derives from";
  EXPECT_EQ(last.Enters, 1);
  EXPECT_EQ(last.Stays, 2);
  EXPECT_EQ(gate.Stays, 2);
}

// Stays and exits reach the one side that declares them, whichever side that is, while the other
// side's classes declare enters alone.
struct OneSidedCase {
  const char* Name;
  bool TriggerListens;  // else the shape's node has the full listener
};

class OneSidedListeners : public ::testing::TestWithParam<OneSidedCase> {};

TEST_P(OneSidedListeners, StillHearStaysAndExits) {
  PhysicsFixture f;
  Node& gate = f.world.CreateNode("Gate");
  auto& box = gate.AddComponent<BoxCollider>();
  box.Size = {4, 3, 1};
  box.IsTrigger = true;
  Node& arrow = f.world.CreateNode("Arrow");
  auto& capsule = arrow.AddComponent<CapsuleCollider>();
  capsule.Radius = 0.05f;
  capsule.Height = 0.6f;
  Node& listening = GetParam().TriggerListens ? gate : arrow;
  Node& deaf = GetParam().TriggerListens ? arrow : gate;
  auto& log = listening.AddComponent<TriggerLog>();
  auto& entersOnly = deaf.AddComponent<HearsEntersOnly>();
  f.host.RunFrames(3);
  arrow.SetPosition({0, 10, 0});
  f.physics.ForgetMotion(arrow);
  f.host.RunFrames(2);
  EXPECT_EQ(log.Enters, 1);
  EXPECT_EQ(log.Stays, 2);
  EXPECT_EQ(log.Exits, 1);
  EXPECT_EQ(entersOnly.Enters, 1);
}

const OneSidedCase kOneSidedCases[] = {{"OnTheTrigger", true}, {"OnTheShape", false}};
INSTANTIATE_TEST_SUITE_P(Cases, OneSidedListeners, ::testing::ValuesIn(kOneSidedCases),
                         [](const ::testing::TestParamInfo<OneSidedCase>& info) {
                           return std::string(info.param.Name);
                         });

// [SECTION] placement

// The swept centre must not drift by a rounding step from the matrix product, whatever the centre.
TEST(Triggers, ACapsulesCentreIsItsNodesMatrixTimesItsOwnCentreBitForBit) {
  PhysicsFixture f;
  Node& parent = f.world.CreateNode("Holder");
  parent.SetLocalPosition({0.3f, -1.7f, 123.456f});
  parent.SetLocalRotation(Euler({3.0f, 41.0f, -7.0f}));
  Node& node = f.world.CreateNode("Arrow", &parent);
  node.SetLocalPosition({0.77f, 0.0f, -0.21f});
  node.SetLocalScale({1.0f, 1.0f, -1.5f});
  auto& capsule = node.AddComponent<CapsuleCollider>();
  for (const Vec3 centre : {Vec3(0.0f), Vec3(-0.0f, 0.0f, 0.45f), Vec3(1e-3f, -2.5f, 7.0f), Vec3(-1e6f, 3.0f, -0.1f)}) {
    capsule.Center = centre;
    const Vec3 expected = Vec3(node.LocalToWorld() * Vec4(centre, 1.0f));
    const Vec3 centreNow = capsule.WorldShape().Center;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(std::bit_cast<uint32_t>(centreNow[i]), std::bit_cast<uint32_t>(expected[i]))
          << "centre " << centre.x << ", " << centre.y << ", " << centre.z << ", axis " << i;
    }
  }
}

// The arrows of a swarm share what depends on their turning and scaling alone; any arrow that
// differs from the one before it in its own numbers, its own turn or scale, or its class must still
// get exactly the shape it would make by itself, bit for bit.
struct SiblingCase {
  const char* Name;
  // applied to the fourth arrow (first = true), then to the fifth
  std::function<void(Node& node, CapsuleCollider& capsule, bool first)> Differ;
};

class SwarmShapes : public ::testing::TestWithParam<SiblingCase> {};

TEST_P(SwarmShapes, AreEachExactlyTheirOwnWorldShape) {
  PhysicsFixture f;
  Node& holder = f.world.CreateNode("Holder");
  holder.SetLocalRotation(Euler({0.0f, 33.0f, 4.0f}));
  holder.SetLocalScale({1.5f, 1.3f, 0.9f});
  std::vector<CapsuleCollider*> capsules;
  for (int i = 0; i < 6; ++i) {
    Node& node = f.world.CreateNode("Arrow", &holder);
    node.SetLocalPosition({0.2f * static_cast<float>(i), 0.0f, -0.3f * static_cast<float>(i)});
    auto& capsule = node.AddComponent<CapsuleCollider>();
    capsule.Radius = 0.05f;
    capsule.Height = 0.9f;
    capsule.Axis = CapsuleAxis::Z;
    if (i == 3 || i == 4) GetParam().Differ(node, capsule, i == 3);
    capsules.push_back(&capsule);
  }
  for (int frame = 0; frame < 3; ++frame) {
    holder.SetLocalPosition({0.1f * static_cast<float>(frame), 0.0f, 1.7f * static_cast<float>(frame)});
    if (frame == 2) holder.SetLocalRotation(Euler({0.0f, -12.0f, 0.0f}));
    f.host.RunFrame();
    for (size_t i = 0; i < capsules.size(); ++i) {
      const ColliderShape* tested = f.physics.TestedShape(*capsules[i]);
      ASSERT_NE(tested, nullptr);
      const ColliderShape own = capsules[i]->WorldShape();
      ASSERT_EQ(tested->Count, own.Count);
      std::vector<float> a{tested->Radius, tested->Center.x, tested->Center.y, tested->Center.z};
      std::vector<float> b{own.Radius, own.Center.x, own.Center.y, own.Center.z};
      for (int p = 0; p < own.Count; ++p) {
        for (int axis = 0; axis < 3; ++axis) {
          a.push_back(tested->Points[static_cast<size_t>(p)][axis]);
          b.push_back(own.Points[static_cast<size_t>(p)][axis]);
        }
      }
      for (size_t k = 0; k < a.size(); ++k) {
        EXPECT_EQ(std::bit_cast<uint32_t>(a[k]), std::bit_cast<uint32_t>(b[k]))
            << "arrow " << i << ", number " << k << ", frame " << frame;
      }
    }
  }
}

const SiblingCase kSiblingCases[] = {
    {"AllAlike", [](Node&, CapsuleCollider&, bool) {}},
    {"OwnRadius", [](Node&, CapsuleCollider& c, bool) { c.Radius = 0.2f; }},
    // a radius of zero, then one of negative zero: equal as numbers, not bit for bit
    {"RadiusOfNegativeZeroAfterZero", [](Node&, CapsuleCollider& c, bool first) { c.Radius = first ? 0.0f : -0.0f; }},
    {"OwnHeight", [](Node&, CapsuleCollider& c, bool) { c.Height = 2.0f; }},
    {"OwnAxis", [](Node&, CapsuleCollider& c, bool) { c.Axis = CapsuleAxis::X; }},
    {"OwnCentre", [](Node&, CapsuleCollider& c, bool) { c.Center = {0.0f, 0.1f, 0.3f}; }},
    {"TurnedByItself", [](Node& n, CapsuleCollider&, bool) { n.SetLocalRotation(Euler({10.0f, 0.0f, 0.0f})); }},
    {"ScaledByItself", [](Node& n, CapsuleCollider&, bool) { n.SetLocalScale({1.0f, 1.0f, 2.0f}); }},
    // a sphere whose own numbers read the same as the next capsule's
    {"ASphereAlikeInNumbersBefore",
     [](Node& n, CapsuleCollider& c, bool first) {
       if (first) {
         n.AddComponent<SphereCollider>().Radius = c.Radius;
       } else {
         c.Height = 0.0f;
         c.Axis = CapsuleAxis::X;
       }
     }},
};
INSTANTIATE_TEST_SUITE_P(Cases, SwarmShapes, ::testing::ValuesIn(kSiblingCases),
                         [](const ::testing::TestParamInfo<SiblingCase>& info) { return std::string(info.param.Name); });

struct PlacementCase {
  const char* Name;
  Vec3 Position;
  Vec3 Degrees;
  Vec3 Scale;
  Vec3 Probe;  // where a tiny sphere stands
  bool Touches;
};

class TriggerPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(TriggerPlacement, FollowsItsNodesPositionRotationAndScale) {
  const PlacementCase& c = GetParam();
  PhysicsFixture f;
  Node& parent = f.world.CreateNode("Holder");
  parent.SetPosition(c.Position);
  parent.SetLocalEulerAngles(c.Degrees);
  parent.SetLocalScale(c.Scale);
  Node& node = parent.CreateChild("Gate");
  auto& box = node.AddComponent<BoxCollider>();
  box.Size = {4.0f, 1.0f, 0.2f};  // wide, short, thin
  box.IsTrigger = true;
  auto& log = node.AddComponent<TriggerLog>();
  Node& probe = f.world.CreateNode("Probe");
  probe.SetPosition(c.Probe);
  probe.AddComponent<SphereCollider>().Radius = 0.01f;
  f.host.RunFrame();
  EXPECT_EQ(log.Enters, c.Touches ? 1 : 0);
}

const PlacementCase kPlacementCases[] = {
    {"InsideUnturned", {0, 0, 10}, {0, 0, 0}, {1, 1, 1}, {1.9f, 0.4f, 10.05f}, true},
    {"PastItsThinSide", {0, 0, 10}, {0, 0, 0}, {1, 1, 1}, {0.0f, 0.0f, 10.2f}, false},
    {"TurnedAQuarterAboutY", {0, 0, 10}, {0, 90, 0}, {1, 1, 1}, {0.0f, 0.0f, 11.9f}, true},
    {"TurnedAQuarterMissesSideways", {0, 0, 10}, {0, 90, 0}, {1, 1, 1}, {1.9f, 0.0f, 10.0f}, false},
    {"ScaledByTheParent", {0, 0, 0}, {0, 0, 0}, {2, 3, 1}, {3.9f, 1.4f, 0.0f}, true},
    {"BeyondItsScaledEnd", {0, 0, 0}, {0, 0, 0}, {2, 3, 1}, {4.1f, 0.0f, 0.0f}, false},
};
INSTANTIATE_TEST_SUITE_P(Cases, TriggerPlacement, ::testing::ValuesIn(kPlacementCases),
                         [](const ::testing::TestParamInfo<PlacementCase>& info) {
                           return std::string(info.param.Name);
                         });

// Runs a frame and checks every trigger and shape pair against their true distance; returns how
// many overlap (pairs too close to call either way are left out).
int ExpectTouchingAsTheirDistancesSay(PhysicsFixture& f, const std::vector<SphereCollider*>& triggers,
                                      const std::vector<SphereCollider*>& shapes) {
  f.host.RunFrame();
  int expected = 0;
  for (SphereCollider* t : triggers) {
    for (SphereCollider* s : shapes) {
      const float gap = glm::distance(t->GetNode().Position(), s->GetNode().Position()) - t->Radius - s->Radius;
      if (std::abs(gap) < 1e-4f) continue;  // too close to call either way
      const bool overlap = gap < 0.0f;
      expected += overlap ? 1 : 0;
      EXPECT_EQ(f.physics.AreTouching(*t, *s), overlap) << "gap " << gap;
    }
  }
  return expected;
}

TEST(Triggers, TheBroadPhaseFindsExactlyThePairsThatOverlap) {
  // Spheres scattered over a long strip against sphere triggers: every pair the step reports must
  // be a real overlap and every real overlap must be reported.
  PhysicsFixture f;
  std::vector<SphereCollider*> triggers, shapes;
  for (int i = 0; i < 25; ++i) {
    Node& node = f.world.CreateNode("T");
    node.SetPosition(Vec3(std::sin(1.7f * i) * 1.5f, 0.5f * std::cos(0.9f * i), 4.0f * i));
    auto& s = node.AddComponent<SphereCollider>();
    s.Radius = 0.5f + 0.1f * (i % 7);
    s.IsTrigger = true;
    triggers.push_back(&s);
  }
  for (int i = 0; i < 800; ++i) {
    Node& node = f.world.CreateNode("S");
    node.SetPosition(Vec3(std::sin(2.3f * i) * 2.5f, std::sin(0.37f * i), 0.125f * i));
    auto& s = node.AddComponent<SphereCollider>();
    s.Radius = 0.05f + 0.02f * (i % 5);
    shapes.push_back(&s);
  }
  const int expected = ExpectTouchingAsTheirDistancesSay(f, triggers, shapes);
  EXPECT_GT(expected, 20);
  EXPECT_EQ(f.physics.TouchingPairCount(), expected);
}

// Sphere triggers and plain spheres laid out by a case, checked pair by pair against their true
// distance: the broad phase may pass a pair to the exact test or not, but never lose or invent one,
// whether a few triggers meet a compact swarm or many are mixed in with many shapes.
struct LayoutCase {
  const char* Name;
  int Triggers, Shapes;
  Vec3 TriggerStep;  // from one trigger to the next (plus a wobble)
  Vec3 ShapeStep;    // likewise for the shapes
  Vec3 ShapeOrigin;
  int AtLeast;       // overlapping pairs the layout is known to hold
};

class BroadPhaseLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(BroadPhaseLayouts, FindExactlyThePairsThatOverlap) {
  const LayoutCase& c = GetParam();
  PhysicsFixture f;
  std::vector<SphereCollider*> triggers, shapes;
  for (int i = 0; i < c.Triggers; ++i) {
    Node& node = f.world.CreateNode("T");
    const float k = static_cast<float>(i);
    node.SetPosition(c.TriggerStep * k + Vec3(std::sin(1.7f * k), 0.5f * std::cos(0.9f * k), std::sin(0.3f * k)));
    auto& s = node.AddComponent<SphereCollider>();
    s.Radius = 0.4f + 0.1f * static_cast<float>(i % 7);
    s.IsTrigger = true;
    triggers.push_back(&s);
  }
  for (int i = 0; i < c.Shapes; ++i) {
    Node& node = f.world.CreateNode("S");
    const float k = static_cast<float>(i);
    node.SetPosition(c.ShapeOrigin + c.ShapeStep * k +
                     Vec3(std::sin(2.3f * k) * 1.5f, std::sin(0.37f * k), std::cos(1.1f * k) * 0.5f));
    auto& s = node.AddComponent<SphereCollider>();
    s.Radius = 0.05f + 0.02f * static_cast<float>(i % 5);
    shapes.push_back(&s);
  }
  const int expected = ExpectTouchingAsTheirDistancesSay(f, triggers, shapes);
  EXPECT_GE(expected, c.AtLeast);
  EXPECT_EQ(f.physics.TouchingPairCount(), expected);
}

const LayoutCase kLayoutCases[] = {
    // a gate row and an enemy in the middle of a swarm of 400
    {"AFewTriggersInASwarm", 3, 400, {0.5f, 0.0f, 2.0f}, {0.0f, 0.0f, 0.015f}, {0.0f, 0.0f, -1.0f}, 10},
    // triggers strewn past a swarm that has reached none of them
    {"TriggersAheadOfTheSwarm", 30, 300, {0.0f, 0.0f, 3.0f}, {0.0f, 0.0f, 0.01f}, {0.0f, 0.0f, -20.0f}, 0},
    // many of both over the same stretch of track, then across it
    {"ManyOfBothAlongTheTrack", 60, 600, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.1f}, {0.0f, 0.0f, 0.0f}, 100},
    {"ManyOfBothAcrossTheTrack", 60, 600, {1.0f, 0.0f, 0.0f}, {0.1f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 100},
    // both strung out far apart: the triggers meet the shapes' joint bounds but no shape
    {"StrungOutFarApart", 12, 200, {0.0f, 0.0f, 40.0f}, {0.0f, 0.0f, 2.5f}, {0.0f, 0.0f, 0.0f}, 0},
};
INSTANTIATE_TEST_SUITE_P(Cases, BroadPhaseLayouts, ::testing::ValuesIn(kLayoutCases),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.Name); });

// Notifications go triggers first, then shapes, each in the order they woke, however the shapes
// are laid out in the registry: some slots are freed and taken again by later shapes.
struct WakeOrderCase {
  const char* Name;
  int Triggers, Shapes;
};

class NotificationOrder : public ::testing::TestWithParam<WakeOrderCase> {};

// Tells a shared log what its node heard, by the names of the two nodes.
struct OrderLog : Component {
  std::vector<std::string>* Heard = nullptr;
  void OnTriggerEnter(Collider& other) override { Heard->push_back(GetNode().Name() + ">" + other.GetNode().Name()); }
};

TEST_P(NotificationOrder, FollowsTheOrderTheShapesWoke) {
  const WakeOrderCase& c = GetParam();
  PhysicsFixture f;
  std::vector<std::string> heard;
  std::vector<Node*> triggers, shapes;
  const auto addTrigger = [&](int id) {
    Node& node = f.world.CreateNode("T" + std::to_string(id));
    node.SetPosition({0.0f, 0.0f, 0.5f * static_cast<float>(id % 3)});
    auto& s = node.AddComponent<SphereCollider>();
    s.Radius = 3.0f;
    s.IsTrigger = true;
    node.AddComponent<OrderLog>().Heard = &heard;
    triggers.push_back(&node);
  };
  const auto addShape = [&](int id) {
    Node& node = f.world.CreateNode("S" + std::to_string(id));
    node.SetPosition({0.0f, 100.0f, 0.0f});  // out of reach until all are made
    node.AddComponent<SphereCollider>().Radius = 0.1f;
    node.AddComponent<OrderLog>().Heard = &heard;
    shapes.push_back(&node);
  };
  int next = 0;
  for (int i = 0; i < c.Triggers; ++i) addTrigger(next++);
  for (int i = 0; i < c.Shapes; ++i) addShape(next++);
  // Free every third trigger's and every other shape's slot, then fill them with newer ones.
  std::vector<Node*> keptTriggers, keptShapes;
  for (size_t i = 0; i < triggers.size(); ++i) {
    if (i % 3 == 1) {
      f.world.DestroyNow(*triggers[i]);
    } else {
      keptTriggers.push_back(triggers[i]);
    }
  }
  for (size_t i = 0; i < shapes.size(); ++i) {
    if (i % 2 == 0) {
      f.world.DestroyNow(*shapes[i]);
    } else {
      keptShapes.push_back(shapes[i]);
    }
  }
  triggers = keptTriggers;
  shapes = keptShapes;
  for (int i = 0; i < c.Triggers / 2; ++i) addTrigger(next++);
  for (int i = 0; i < c.Shapes / 2; ++i) addShape(next++);
  f.host.RunFrame();
  ASSERT_TRUE(heard.empty());
  for (size_t i = 0; i < shapes.size(); ++i) {
    shapes[i]->SetPosition({0.05f * static_cast<float>(i % 10), 0.0f, 0.1f * static_cast<float>(i % 7)});
  }
  f.host.RunFrame();

  std::vector<std::string> expected;
  for (Node* t : triggers) {
    for (Node* s : shapes) {
      expected.push_back(t->Name() + ">" + s->Name());
      expected.push_back(s->Name() + ">" + t->Name());
    }
  }
  EXPECT_EQ(heard, expected);
}

const WakeOrderCase kWakeOrderCases[] = {
    {"AFewTriggers", 3, 40},
    {"ManyTriggers", 40, 40},
};
INSTANTIATE_TEST_SUITE_P(Cases, NotificationOrder, ::testing::ValuesIn(kWakeOrderCases),
                         [](const ::testing::TestParamInfo<WakeOrderCase>& info) {
                           return std::string(info.param.Name);
                         });

// [SECTION] fast shapes

struct SpeedCase {
  float Speed;   // units per second
  float StartZ;  // where the arrow starts, so the frames fall differently around the gate
};

class FastArrows : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(FastArrows, EnterAThinGateExactlyOnceAndLeaveItOnce) {
  PhysicsFixture f;
  TriggerLog& gate = f.Gate({0.0f, 0.0f, 10.37f}, {3.0f, 2.0f, 0.2f});
  TriggerLog& arrow = f.Arrow({0.0f, 0.0f, GetParam().StartZ});
  auto& capsule = *arrow.GetNode().GetComponent<CapsuleCollider>();
  capsule.Height = 0.1f;  // shorter than the gap between two frames' positions at top speed
  arrow.GetNode().AddComponent<ForwardMover>().Speed = GetParam().Speed;

  f.host.RunSeconds(20.0f / GetParam().Speed + 0.5f);
  ASSERT_GT(arrow.GetNode().Position().z, 20.0f);
  EXPECT_EQ(gate.Enters, 1);
  EXPECT_EQ(gate.Exits, 1);
  EXPECT_EQ(arrow.Enters, 1);
}

const SpeedCase kSpeedCases[] = {
    {8.5f, 0.0f}, {17.0f, 0.13f}, {34.0f, 0.0f}, {34.0f, 0.41f}, {34.0f, 0.77f}, {34.0f, 1.01f}, {68.0f, 0.5f},
};
INSTANTIATE_TEST_SUITE_P(TopSpeedAt30Fps, FastArrows, ::testing::ValuesIn(kSpeedCases));

TEST(Triggers, AFastArrowMeetsAGateSlidingSidewaysAcrossItsPath) {
  // The gate moves across the track while the arrow flies at it: only their relative motion
  // brings them together, and neither position at a frame overlaps the other.
  PhysicsFixture f;
  TriggerLog& gate = f.Gate({-3.75f, 0.0f, 10.0f}, {1.0f, 2.0f, 0.2f});
  struct Slider : Component {
    void Update() override {
      Vec3 p = GetNode().Position();
      p.x += 45.0f * GetTime().DeltaTime;
      GetNode().SetPosition(p);
    }
  };
  gate.GetNode().AddComponent<Slider>();
  TriggerLog& arrow = f.Arrow({0.0f, 0.0f, 10.0f - 34.0f / 30.0f * 2.5f});
  arrow.GetNode().AddComponent<ForwardMover>().Speed = 34.0f;
  f.host.RunFrames(30);
  EXPECT_EQ(gate.Enters, 1);
}

TEST(Triggers, AJumpLongerThanTheSweepLimitOrAnnouncedSkipsWhatLiesBetween) {
  PhysicsFixture f;
  TriggerLog& gate = f.Gate({0, 0, 10}, {3, 2, 0.2f});
  TriggerLog& arrow = f.Arrow({0, 0, 0});
  f.host.RunFrame();
  arrow.GetNode().SetPosition({0, 0, 40});  // farther than MaxSweepDistance
  f.host.RunFrame();
  EXPECT_EQ(gate.Enters, 0);
  arrow.GetNode().SetPosition({0, 0, 30});  // short, but announced as a jump
  f.physics.ForgetMotion(arrow.GetNode());
  f.host.RunFrame();
  arrow.GetNode().SetPosition({0, 0, 20});
  f.physics.ForgetMotion(arrow.GetNode());
  f.host.RunFrame();
  EXPECT_EQ(gate.Enters, 0);
  arrow.GetNode().SetPosition({0, 0, 5});  // an ordinary step back through the gate
  f.host.RunFrame();
  EXPECT_EQ(gate.Enters, 1);
}

// [SECTION] handlers that change the world

TEST(Triggers, DestroyingTheEnteringShapesFromTheHandlerIsSafe) {
  PhysicsFixture f;
  TriggerLog& gate = f.Gate({0, 0, 0}, {4, 3, 2});
  std::vector<NodeRef> arrows;
  for (int i = 0; i < 30; ++i) arrows.push_back(f.Arrow({-1.5f + 0.1f * i, 0.0f, 0.0f}).GetNode().Ref());
  // The first enter destroys every arrow, half torn down at once inside the handler, half at the
  // end of the frame.
  bool done = false;
  gate.WhenEntered = [&](Collider&) {
    if (done) return;
    done = true;
    for (size_t i = 0; i < arrows.size(); ++i) {
      Node* node = f.world.Resolve(arrows[i]);
      if (!node) continue;
      if (i % 2 == 0) {
        f.world.DestroyNow(*node);
      } else {
        node->Destroy();
      }
    }
  };
  f.host.RunFrames(3);
  EXPECT_EQ(gate.Enters, 1);
  EXPECT_EQ(gate.Exits, 0) << "destroyed shapes leave silently";
  EXPECT_EQ(f.physics.TouchingPairCount(), 0);
  EXPECT_EQ(f.physics.ShapeCount(), 1);
}

TEST(Triggers, DestroyingTheTriggerFromItsOwnHandlerStopsItsNotifications) {
  PhysicsFixture f;
  TriggerLog& gate = f.Gate({0, 0, 0}, {4, 3, 2});
  auto& second = gate.GetNode().AddComponent<TriggerLog>();
  std::vector<TriggerLog*> arrows;
  for (int i = 0; i < 5; ++i) arrows.push_back(&f.Arrow({0.2f * i, 0.0f, 0.0f}));
  // Tallies outside the gate's components, which are gone once the frame ends.
  int gateHeard = 0, secondHeard = 0;
  gate.WhenEntered = [&](Collider&) {
    ++gateHeard;
    gate.GetNode().Destroy();
  };
  second.WhenEntered = [&](Collider&) { ++secondHeard; };
  f.host.RunFrames(2);
  EXPECT_EQ(gateHeard, 1);
  EXPECT_EQ(secondHeard, 0) << "the rest of the doomed node hears nothing more";
  int heard = 0;
  for (TriggerLog* arrow : arrows) heard += arrow->Enters + arrow->Stays + arrow->Exits;
  EXPECT_EQ(heard, 0) << "the trigger was going before its shapes were told";
  EXPECT_EQ(f.physics.ShapeCount(), 5);
}

TEST(Triggers, ShapesSwitchedOffByAnEarlierHandlerAreNotReportedThatStep) {
  // Like an enemy strike hiding arrows: the first enter deactivates the rest of the swarm.
  PhysicsFixture f;
  TriggerLog& enemy = f.Gate({0, 0, 0}, {4, 3, 2}, "Enemy");
  Node& swarm = f.world.CreateNode("Swarm");
  std::vector<TriggerLog*> arrows;
  for (int i = 0; i < 10; ++i) arrows.push_back(&f.Arrow({-1.0f + 0.2f * i, 0.0f, 0.0f}, &swarm));
  enemy.WhenEntered = [&](Collider& first) {
    for (TriggerLog* arrow : arrows) {
      if (&arrow->GetNode() != &first.GetNode()) arrow->GetNode().SetActive(false);
    }
  };
  f.host.RunFrames(3);
  EXPECT_EQ(enemy.Enters, 1);
  EXPECT_EQ(enemy.Exits, 0) << "no exit follows an enter that was never heard";
  EXPECT_EQ(enemy.Stays, 2);
}

TEST(Triggers, AShapeMovedByAHandlerIsMeasuredAtTheNextStep) {
  PhysicsFixture f;
  TriggerLog& a = f.Gate({0, 0, 0}, {2, 2, 2}, "A");
  TriggerLog& b = f.Gate({0, 0, 50}, {2, 2, 2}, "B");
  TriggerLog& arrow = f.Arrow({0, 0, 0});
  a.WhenEntered = [&](Collider& other) {
    other.GetNode().SetPosition({0, 0, 50});
    f.physics.ForgetMotion(other.GetNode());
  };
  f.host.RunFrame();
  EXPECT_EQ(a.Enters, 1);
  EXPECT_EQ(b.Enters, 0);
  f.host.RunFrame();
  EXPECT_EQ(a.Exits, 1);
  EXPECT_EQ(b.Enters, 1);
  EXPECT_EQ(arrow.Enters, 2);
}

}  // namespace
}  // namespace quiver
