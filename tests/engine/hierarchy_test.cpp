// Look-ups in hierarchy order with inactive nodes, tags, names, and placement under re-parenting.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Node.h"
#include "engine/ui/UiButton.h"
#include "engine/scene/World.h"
#include "host/headless/HeadlessHost.h"

namespace quiver {
namespace {

struct Named : Component {
  explicit Named(std::string n) : name(std::move(n)) {}
  std::string name;
};
// Carries no data. Trees start without it, so a test can look for a type that is absent and then
// add it where it wants.
struct Other : Component {};

std::vector<std::string> NamesOf(const std::vector<Named*>& found) {
  std::vector<std::string> names;
  for (auto* n : found) names.push_back(n->name);
  return names;
}

// root(r) ─┬─ a(a) ─┬─ a1(a1)
//          │        └─ a2(a2, inactive)
//          ├─ b(b, inactive) ── b1(b1)
//          └─ c(c)
struct Tree {
  World world;
  Node* root;
  // Children are created in the order the look-ups should report them. b is switched off only
  // after b1 exists below it, and b1's own active flag is never touched, so b1 is inactive purely
  // through its parent.
  Tree() {
    root = &world.CreateNode("root");
    root->AddComponent<Named>("r");
    Node& a = root->CreateChild("a");
    a.AddComponent<Named>("a");
    a.CreateChild("a1").AddComponent<Named>("a1");
    Node& a2 = a.CreateChild("a2");
    a2.AddComponent<Named>("a2");
    a2.SetActive(false);
    Node& b = root->CreateChild("b");
    b.AddComponent<Named>("b");
    b.CreateChild("b1").AddComponent<Named>("b1");
    b.SetActive(false);
    root->CreateChild("c").AddComponent<Named>("c");
  }
};

TEST(HierarchyLookups, ComponentsInChildrenComeDepthFirstParentBeforeChildren) {
  Tree t;
  EXPECT_EQ(NamesOf(t.root->GetComponentsInChildren<Named>(true)),
            (std::vector<std::string>{"r", "a", "a1", "a2", "b", "b1", "c"}));
  // a2 drops out through its own flag and b1 through b's, leaving four of the seven names.
  EXPECT_EQ(NamesOf(t.root->GetComponentsInChildren<Named>(false)), (std::vector<std::string>{"r", "a", "a1", "c"}));
}

// Walk (built into each caller, for the frame's walks) and WalkOutOfLine (shared by the rest) must
// be the same walk: the same nodes in the same order, the same stop, the same answer.
TEST(HierarchyLookups, BothWalksVisitTheSameNodesAndStopWhereTheVisitSays) {
  // The expected finished value is false only when the visit itself stopped the walk. Stopping at
  // a2 with inactive nodes left out still finishes, because a2 is never visited and so never
  // answers false.
  const struct {
    const char* from;
    bool includeInactive;
    const char* stopAt;  // the visit answers false there; nullptr: never
    std::vector<std::string> visited;
    bool finished;
  } cases[] = {
      {"root", true, nullptr, {"root", "a", "a1", "a2", "b", "b1", "c"}, true},
      {"root", false, nullptr, {"root", "a", "a1", "c"}, true},
      {"root", true, "a2", {"root", "a", "a1", "a2"}, false},
      {"root", false, "a2", {"root", "a", "a1", "c"}, true},
      {"root", false, "a1", {"root", "a", "a1"}, false},
      {"b", true, nullptr, {"b", "b1"}, true},
      {"b1", false, nullptr, {}, true},  // inside an inactive subtree: nothing to visit
  };
  Tree t;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + (c.includeInactive ? " with inactive" : "") + " stop at " +
                 (c.stopAt ? c.stopAt : "none"));
    // The root is taken directly and other starting nodes are found below it. Find reaches b and
    // b1 although they are inactive, which the last two cases depend on.
    const Node& from = std::string(c.from) == "root" ? *t.root : *t.root->Find(c.from);
    std::vector<std::string> inLine, outOfLine;
    // Builds a visitor bound to one of the two lists, so both walks run the same logic but record
    // separately. The name is pushed before the answer is given, so the stopping node is itself
    // part of the expected list.
    const auto visit = [&](std::vector<std::string>& into) {
      return [&into, &c](const Node& n) {
        into.push_back(n.Name());
        return !(c.stopAt && n.Name() == c.stopAt);
      };
    };
    EXPECT_EQ(from.Walk(c.includeInactive, visit(inLine)), c.finished);
    EXPECT_EQ(from.WalkOutOfLine(c.includeInactive, visit(outOfLine)), c.finished);
    EXPECT_EQ(inLine, c.visited);
    EXPECT_EQ(outOfLine, c.visited);
  }
}

TEST(HierarchyLookups, InactiveNodesHideTheirWholeSubtree) {
  Tree t;
  Node& b1 = *t.root->Find("b1");
  EXPECT_TRUE(b1.ActiveSelf());
  EXPECT_FALSE(b1.ActiveInHierarchy());
  // The search includes b1 itself, which has a Named, but b1 is inactive through b and so gives
  // nothing unless inactive nodes are asked for.
  EXPECT_EQ(b1.GetComponentInChildren<Named>(false), nullptr);
  EXPECT_EQ(b1.GetComponentInChildren<Named>(true)->name, "b1");
  // The upward search starts at b1 itself. Leaving out inactive nodes, it passes b1 and b and ends
  // at the root's "r"; with them included it stops at once on b1's own component.
  EXPECT_EQ(b1.GetComponentInParent<Named>(false)->name, "r") << "the first active ancestor's";
  EXPECT_EQ(b1.GetComponentInParent<Named>(true)->name, "b1");
  EXPECT_EQ(t.root->Find("a1")->GetComponentInParent<Other>(), nullptr);
}

TEST(HierarchyLookups, WorldLookupsSeeOnlyActiveNodes) {
  Tree t;
  t.root->Find("a1")->SetTag("Arrows");
  t.root->Find("b1")->SetTag("Arrows");
  t.root->Find("c")->SetTag("Arrows");
  EXPECT_EQ(t.world.FindWithTag("Arrows"), t.root->Find("a1"));
  // Three nodes carry the tag, but b1 sits under the inactive b, so two are counted.
  EXPECT_EQ(t.world.FindAllWithTag("Arrows").size(), 2u);
  // Switching off a hides a1 with it, so the first tagged node still active is c.
  t.root->Find("a")->SetActive(false);
  EXPECT_EQ(t.world.FindWithTag("Arrows"), t.root->Find("c"));
  EXPECT_EQ(t.world.FindObjectOfType<Named>()->name, "r");
  EXPECT_EQ(t.world.FindByName("b1"), nullptr);
  EXPECT_EQ(t.world.FindByName("c"), t.root->Find("c"));
  // A slash makes the name a path from the starting node, and it leads to the same node as the
  // bare name. Both forms find a2 although it is inactive, unlike the world look-ups above.
  EXPECT_EQ(t.root->Find("a/a2"), t.root->Find("a2"));
  EXPECT_EQ(t.root->Find("a/zz"), nullptr);
}

// Asked again and again, a look-up by type must follow every change of the tree between asks.
TEST(HierarchyLookups, ALookupByTypeFollowsTheTreeBetweenAsks) {
  Tree t;
  EXPECT_EQ(t.world.FindObjectOfType<Other>(), nullptr);
  Other& late = t.root->Find("b1")->AddComponent<Other>();
  EXPECT_EQ(t.world.FindObjectOfType<Other>(), nullptr) << "under an inactive node";
  t.root->Find("b")->SetActive(true);
  EXPECT_EQ(t.world.FindObjectOfType<Other>(), &late);
  Other& early = t.root->Find("a1")->AddComponent<Other>();
  EXPECT_EQ(t.world.FindObjectOfType<Other>(), &early) << "earlier in hierarchy order";
  // Puts a1 below c, the root's last child. The order becomes root, a, a2, b, b1, c, a1, so the
  // component on b1 now comes first.
  t.root->Find("a1")->SetParent(t.root->Find("c"));
  EXPECT_EQ(t.world.FindObjectOfType<Other>(), &late) << "moved after it";
  t.root->Find("b1")->Destroy();
  // Destroy takes effect at the end of a frame, so a frame of zero length is run before asking
  // again.
  t.world.Frame(0.0f);
  EXPECT_EQ(t.world.FindObjectOfType<Other>(), &early);
  EXPECT_EQ(t.world.FindObjectOfType<Named>()->name, "r");
}

// A button of the game's own, two classes below the declared look-up base (UiControl). Asking for
// a UiButton would not find it, as UiButton does not declare itself: debug builds stop there.
struct FancyButton : UiButton {};

TEST(TypeLookups, AComponentIsFoundAsItsOwnTypeAndThroughEveryDeclaredBaseAbove) {
  struct Case {
    const char* name;
    void (*add)(Node&);
    bool asCollider, asUiControl, asOther;
  };
  // Each adder creates one component, and the three flags say through which types it must be
  // found. A captureless lambda converts to the plain function pointer in the table.
  const Case cases[] = {
      {"a box", [](Node& n) { n.AddComponent<BoxCollider>(); }, true, false, false},
      {"a capsule", [](Node& n) { n.AddComponent<CapsuleCollider>(); }, true, false, false},
      {"a sphere", [](Node& n) { n.AddComponent<SphereCollider>(); }, true, false, false},
      {"a button", [](Node& n) { n.AddComponent<UiButton>(); }, false, true, false},
      {"a subclass of a button", [](Node& n) { n.AddComponent<FancyButton>(); }, false, true, false},
      {"an unrelated component", [](Node& n) { n.AddComponent<Other>(); }, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    Node& node = world.CreateNode("n");
    node.AddComponent<Named>("first");  // look-ups pass over components of other types
    c.add(node);
    EXPECT_EQ(node.GetComponent<Collider>() != nullptr, c.asCollider);
    EXPECT_EQ(node.GetComponent<UiControl>() != nullptr, c.asUiControl);
    EXPECT_EQ(node.GetComponent<Other>() != nullptr, c.asOther);
    // Component matches both components, so the single look-up must return the first one added,
    // which is Named.
    EXPECT_EQ(node.GetComponent<Component>(), node.Components().front().get());
    EXPECT_EQ(node.GetComponents<Component>().size(), 2u);
    // The last component is the one the case added. The cast must agree with the look-up in both
    // outcomes: the same pointer for a collider, null for the rest.
    EXPECT_EQ(node.GetComponent<Collider>(), ComponentCast<Collider>(node.Components().back().get()));
  }
}

TEST(Placement, ChildFollowsParentAndReparentingKeepsWhatWasAsked) {
  World world;
  Node& parent = world.CreateNode("parent");
  parent.SetLocalPosition({10, 0, 5});
  parent.SetLocalRotation(Euler({0, 90, 0}));
  parent.SetLocalScale(Vec3(2.0f));
  Node& child = parent.CreateChild("child");
  child.SetLocalPosition({0, 0, 1});
  // Turned 90° right and scaled 2: local forward one unit lands two units to the right.
  EXPECT_NEAR(child.Position().x, 12.0f, 1e-4f);
  EXPECT_NEAR(child.Position().z, 5.0f, 1e-4f);

  Node& other = world.CreateNode("other");
  other.SetLocalPosition({-3, 1, 0});
  // Keeping the world placement means recomputing the local one: world (12, 0, 5) under a parent
  // at (-3, 1, 0) that is neither turned nor scaled gives local (15, -1, 5). The scale of 2 and
  // the turn move into the child's local values too.
  child.SetParent(&other, true);
  EXPECT_NEAR(glm::distance(child.Position(), Vec3(12, 0, 5)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(child.LossyScale(), Vec3(2.0f)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(child.Forward(), Vec3(1, 0, 0)), 0.0f, 1e-4f);

  // Without keeping the world placement, the local position of (15, -1, 5) worked out under the
  // other parent is carried over unchanged, so the child lands somewhere else in the world.
  child.SetParent(&parent, false);
  EXPECT_NEAR(glm::distance(child.LocalPosition(), Vec3(15, -1, 5)), 0.0f, 1e-4f) << "local kept as it was";

  child.SetParent(nullptr, true);
  EXPECT_EQ(child.Parent(), nullptr);
  // A node that was its own parent would form a loop in the hierarchy. The child is already a root
  // here, so a refusal leaves its parent null.
  child.SetParent(&child, true);  // refused, logged
  EXPECT_EQ(child.Parent(), nullptr);
}

TEST(Placement, SetPositionInWorldSpaceUnderAMovedParent) {
  World world;
  Node& parent = world.CreateNode("parent");
  parent.SetLocalPosition({0, 0, 100});
  Node& child = parent.CreateChild("child");
  child.SetPosition({1, 2, 3});
  // The parent stands at z = 100, so a world z of 3 becomes 3 - 100 = -97 locally.
  EXPECT_NEAR(glm::distance(child.LocalPosition(), Vec3(1, 2, -97)), 0.0f, 1e-4f);
  // Only the parent moves, yet the child's world position must follow: with the parent at the
  // origin it equals the local one.
  parent.SetLocalPosition({0, 0, 0});
  EXPECT_NEAR(glm::distance(child.Position(), Vec3(1, 2, -97)), 0.0f, 1e-4f) << "world cache refreshed";
}

// A node that only moves keeps the rotation and scale columns of its matrix: every move must still
// give, bit for bit, the full product of translation, rotation and scale (zeros keep their sign).
TEST(Placement, AMoveGivesTheFullProductBitForBit) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    Quat rotation;
    Vec3 scale;
    std::vector<Vec3> moves;
  };
  // The moves within a case run in order on one node, so each starts from the matrix the previous
  // one left. That is why the infinite step is followed by finite ones: nothing of it may remain
  // in the matrix.
  const std::vector<Case> cases = {
      {"unturned, through zero and negative zero", QuatIdentity(), Vec3(1.0f),
       {{0.0f, 0.0f, 0.1f}, {0.0f, 0.0f, -0.1f}, {-0.0f, 0.0f, 0.0f}, {0.0f, -0.0f, -0.0f}, {1.5f, -2.0f, 3.0f}}},
      {"turned, negative scale", Euler({10.0f, -35.0f, 80.0f}), Vec3(-1.0f, 2.0f, 0.5f),
       {{0.25f, 0.0f, 0.3f}, {0.25f, 0.0f, 0.1f}, {-0.25f, 0.0f, 0.1f}, {-0.0f, -1e-30f, 1e30f}, {2.0f, 3.0f, -4.0f}}},
      {"mirrored, a coordinate changing sign", QuatIdentity(), Vec3(1.0f, -1.0f, -1.0f),
       {{0.0f, 0.0f, 1.0f}, {-1.0f, 0.0f, 1.0f}, {-1.0f, 0.0f, -0.0f}, {2.0f, -3.0f, -0.0f}}},
      {"quarter turns leave exact zeros", Euler({0.0f, 90.0f, 0.0f}), Vec3(1.0f, 1.0f, -0.0f),
       {{1.0f, 1.0f, 1.0f}, {-1.0f, 1.0f, 1.0f}, {-1.0f, -1.0f, -0.0f}, {3.0f, -0.0f, 0.0f}}},
      {"a non-finite step and back", Euler({0.0f, 0.0f, 45.0f}), Vec3(1.0f),
       {{1.0f, 2.0f, 3.0f}, {inf, 2.0f, 3.0f}, {1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 4.0f}}},
  };
  for (const Case& c : cases) {
    for (const bool underAParent : {false, true}) {
      World world;
      // Either the scene's own root (at the origin, unturned) or a turned, mirrored, moving parent.
      Node* parent = underAParent ? &world.CreateNode("parent") : nullptr;
      if (parent) {
        parent->SetLocalRotation(Euler({0.0f, 30.0f, 5.0f}));
        parent->SetLocalScale({1.0f, -2.0f, 1.0f});
      }
      Node& node = world.CreateNode("mover", parent);
      // Rotation and scale are set once, before the loop, so that from then on the node itself
      // changes only in position.
      node.SetLocalRotation(c.rotation);
      node.SetLocalScale(c.scale);
      for (size_t i = 0; i < c.moves.size(); ++i) {
        // Moves the parent before each step as well, to (-1, 0, 0), then (0, 0, 40), then (1, 0,
        // 80), so the node's world matrix has to take in both changes.
        if (parent) parent->SetLocalPosition({-1.0f + static_cast<float>(i), 0.0f, 40.0f * static_cast<float>(i)});
        node.SetLocalPosition(c.moves[i]);
        const Mat4 above = parent ? parent->LocalToWorld() : Mat4(1.0f);
        // The grouping matters: translation, rotation and scale are multiplied first and the
        // parent's matrix is applied to the result. Floating-point products are not associative,
        // so another grouping could differ in the last bits and fail the comparison.
        const Mat4 full = above * (glm::translate(Mat4(1.0f), c.moves[i]) * glm::mat4_cast(c.rotation) *
                                   glm::scale(Mat4(1.0f), c.scale));
        const Mat4& kept = node.LocalToWorld();
        for (int col = 0; col < 4; ++col) {
          for (int row = 0; row < 4; ++row) {
            // Compares bits because == would accept -0 for 0 and would reject a NaN even against
            // an identical one. Infinity times zero gives NaN, so the non-finite case needs this.
            EXPECT_EQ(std::bit_cast<uint32_t>(kept[col][row]), std::bit_cast<uint32_t>(full[col][row]))
                << c.what << (parent ? ", under a parent" : "") << ", move " << i << ", column " << col << " row "
                << row;
          }
        }
      }
    }
  }
}

// A node moved one coordinate at a time (a wiggling arrow) and a twin moved by whole positions with
// that coordinate replaced stay alike: the same position bits, the same placement stamp (an unchanged
// coordinate, bit for bit, is no move; -0 after 0 is), and a child placed the same below them.
TEST(Placement, OneCoordinateMovesAsTheWholePositionWithThatCoordinateReplaced) {
  struct Step {
    int axis;
    float value;
  };
  // Starting from (1, 2, 3), four of the ten steps change nothing: the repeated z of 0.3, the y of
  // 2 that is already there, the second z of 0 and the repeated x of -1.5. The z going from -0 to
  // 0 does count, as its bits differ.
  const Step steps[] = {{2, 0.3f},  {2, 0.3f}, {0, -1.5f}, {1, 2.0f}, {2, -0.0f},
                        {2, 0.0f},  {2, 0.0f}, {0, -1.5f}, {1, 1e30f}, {0, 0.25f}};
  World world;
  Node& one = world.CreateNode("by one coordinate");
  Node& whole = world.CreateNode("by whole positions");
  // Both nodes get the same calls in the same order, so their stamps and matrices start out alike
  // and a later difference can only come from the steps.
  for (Node* node : {&one, &whole}) {
    node->SetLocalPosition({1.0f, 2.0f, 3.0f});
    node->SetLocalRotation(Euler({0.0f, 30.0f, 10.0f}));
    node->CreateChild("child").SetLocalPosition({0.0f, 0.0f, 1.0f});
  }
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(testing::Message() << "step " << i);
    one.SetLocalCoordinate(steps[i].axis, steps[i].value);
    Vec3 replaced = whole.LocalPosition();
    replaced[steps[i].axis] = steps[i].value;
    whole.SetLocalPosition(replaced);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_EQ(std::bit_cast<uint32_t>(one.LocalPosition()[axis]), std::bit_cast<uint32_t>(whole.LocalPosition()[axis]));
    }
    // Equal stamps show that both ways of moving agree on which steps were moves, something the
    // position alone cannot tell when a value is set again.
    EXPECT_EQ(one.PlacementStamp(), whole.PlacementStamp());
    // Reads the child's matrix after each step, so a move that failed to reach the nodes below
    // would show up at once.
    const Mat4& a = one.Child(0).LocalToWorld();
    const Mat4& b = whole.Child(0).LocalToWorld();
    for (int col = 0; col < 4; ++col) {
      for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(std::bit_cast<uint32_t>(a[col][row]), std::bit_cast<uint32_t>(b[col][row])) << col << "," << row;
      }
    }
  }
}

TEST(Templates, KeepWorldPlacementOrLocalPlacementAsAsked) {
  World world;
  Node& parent = world.CreateNode("parent");
  parent.SetLocalPosition({5, 0, 0});
  // A template is a function that fills in a root node it is handed, here giving it a position and
  // one child.
  const Template arrow = [](Node& root) {
    root.SetLocalPosition({1, 0, 0});
    root.CreateChild("head").SetLocalPosition({0, 0, 1});
  };
  Node& local = world.Instantiate(arrow, &parent, false, "local");
  // Keeping the world placement leaves the root at x = 1 although its parent stands at x = 5. The
  // instance above keeps its local x of 1 instead and ends up at 5 + 1 = 6.
  Node& kept = world.Instantiate(arrow, &parent, true, "kept");
  EXPECT_NEAR(local.Position().x, 6.0f, 1e-5f);
  EXPECT_NEAR(kept.Position().x, 1.0f, 1e-5f);
  EXPECT_NE(local.Find("head"), nullptr);
  EXPECT_EQ(local.Find("head")->Parent(), &local);
}

TEST(NodeRefs, AStaleReferenceResolvesToNothingEvenWhenTheSlotIsReused) {
  World world;
  HeadlessHost host(world);
  Node& first = world.CreateNode("first");
  // Taken while the node is alive, because first itself must not be used once the frame has ended
  // and the node is gone.
  const NodeRef ref = first.Ref();
  first.Destroy();
  EXPECT_EQ(world.Resolve(ref), &first) << "destruction waits for the end of the frame";
  host.RunFrame();
  EXPECT_EQ(world.Resolve(ref), nullptr);
  Node& second = world.CreateNode("second");
  // Confirms that the slot really was reused; otherwise the next check would prove nothing. With
  // equal slots, a reference needs more than the slot number to tell the old node from the new
  // one.
  EXPECT_EQ(second.Ref().Slot, ref.Slot);
  EXPECT_EQ(world.Resolve(ref), nullptr);
  EXPECT_EQ(world.Resolve(second.Ref()), &second);
  // A default-made reference names no node and must resolve to null even while the world holds a
  // live one.
  EXPECT_EQ(world.Resolve(NodeRef{}), nullptr);
}

}  // namespace
}  // namespace quiver
