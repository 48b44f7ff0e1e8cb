// The component steps: which run, in which order, across a scene loaded at once and across
// activation, enabling and destruction.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "host/headless/HeadlessHost.h"

namespace quiver {
namespace {

using Journal = std::vector<std::string>;

// Writes "name.step" into a journal shared by the recorders of a test, so that comparing one
// vector checks both which steps ran and how they interleave across components.
class Recorder : public Component {
 public:
  // Passing false for recordFrames silences only Update and LateUpdate, which lets a test run
  // several frames and still compare a short list. The journal is kept by reference and must
  // outlive the component, since OnDisable and OnDestroy write to it too.
  Recorder(Journal& journal, std::string name, bool recordFrames = true)
      : _journal(journal), _name(std::move(name)), _recordFrames(recordFrames) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    if (_recordFrames) Note("Update");
  }
  void LateUpdate() override {
    if (_recordFrames) Note("LateUpdate");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* step) { _journal.push_back(_name + "." + step); }
  Journal& _journal;
  std::string _name;
  bool _recordFrames;
};

// A scene "Level": root A (recorder a) with child B (recorder b) and an inactive child C (recorder c).
struct Fixture {
  Journal journal;  // outlives the world, whose teardown still writes to it
  World world;
  // Must stay below world, because members are initialised in the order they are declared and the
  // host is built on the world.
  HeadlessHost host{world};

  Fixture() {
    // The builder captures this and is run for a later load, so the fixture has to stay where it
    // was constructed.
    world.Scenes().SetBuildList({{"Level", [this](Scene& scene) {
                                    Node& a = scene.CreateNode("A");
                                    a.AddComponent<Recorder>(journal, "a");
                                    Node& b = a.CreateChild("B");
                                    b.AddComponent<Recorder>(journal, "b");
                                    Node& c = a.CreateChild("C");
                                    // Switched off before its recorder is added, so c writes
                                    // nothing until a case activates C.
                                    c.SetActive(false);
                                    c.AddComponent<Recorder>(journal, "c");
                                  }}});
  }
  // Neither lookup is checked for null: the scene must have finished loading, and the name must
  // exist below the root.
  Node& Find(const char* name) { return *world.Scenes().GetSceneByName("Level")->RootNodes()[0]->Find(name); }
  Node& A() { return *world.Scenes().GetSceneByName("Level")->RootNodes()[0]; }
};

struct LifecycleCase {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits or underscores.
  const char* name;
  std::function<void(Fixture&)> act;  // runs after the scene has loaded and run one frame
  Journal expected;
};

class ComponentSteps : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(ComponentSteps, RunInTheirOrder) {
  Fixture f;
  f.world.Scenes().LoadSceneAsync("Level");
  // This frame completes the load and also wakes, starts and first updates a and b. Clearing the
  // journal afterwards leaves only what the case itself causes.
  f.host.RunFrame();
  f.journal.clear();
  GetParam().act(f);
  // Whole journals are compared, so an extra or misplaced step fails just as a missing one does.
  EXPECT_EQ(f.journal, GetParam().expected);
}

const LifecycleCase kLifecycleCases[] = {
    {"NextFrameRunsUpdateAndLateUpdateOnly",
     [](Fixture& f) { f.host.RunFrame(); },
     {"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}},
    {"DeactivatingAParentDisablesItsSubtreeOnly",
     [](Fixture& f) { f.A().SetActive(false); },
     {"a.OnDisable", "b.OnDisable"}},
    {"ReactivatingEnablesAgainWithoutAwakeOrStart",
     [](Fixture& f) {
       // No frame runs between the two calls, yet both leave entries: switching off and on again
       // is not merged into nothing. Start is absent from the list because both components had
       // already started.
       f.A().SetActive(false);
       f.A().SetActive(true);
       f.host.RunFrame();
     },
     {"a.OnDisable", "b.OnDisable", "a.OnEnable", "b.OnEnable", "a.Update", "b.Update", "a.LateUpdate",
      "b.LateUpdate"}},
    {"AnInactiveChildWakesWhenFirstActivatedAndStartsNextFrame",
     [](Fixture& f) {
       // c.Start lands ahead of a.Update because the frame's starts come before its updates; c
       // then takes its turn behind a and b in both phases.
       f.Find("C").SetActive(true);
       f.host.RunFrame();
     },
     {"c.Awake", "c.OnEnable", "c.Start", "a.Update", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate",
      "c.LateUpdate"}},
    {"ActivatingAChildUnderAnInactiveParentWakesNothing",
     [](Fixture& f) {
       f.A().SetActive(false);
       // Drops the OnDisable entries of a and b, so the empty expectation speaks of C alone.
       f.journal.clear();
       f.Find("C").SetActive(true);
     },
     {}},
    {"DestroyWaitsForTheEndOfTheFrameThenDisablesAndDestroys",
     [](Fixture& f) {
       f.Find("B").Destroy();
       // A marker showing that Destroy() writes nothing by itself: b still gets Update and
       // LateUpdate in the frame that follows, and goes only after them.
       f.journal.push_back("requested");
       f.host.RunFrame();
     },
     {"requested", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "b.OnDisable", "b.OnDestroy"}},
    {"DestroyingANodeThatNeverWokeCallsNoDestroyStep",
     [](Fixture& f) {
       f.Find("C").Destroy();
       f.host.RunFrame();
       f.journal.clear();
       f.host.RunFrame();
     },
     {"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}},
    {"DisablingAComponentStopsItsFramesButNotItsSiblings",
     [](Fixture& f) {
       // Unlike deactivating node A, this reaches one component only, so b on the child node keeps
       // its frames.
       f.A().GetComponent<Recorder>()->SetEnabled(false);
       f.host.RunFrame();
     },
     {"a.OnDisable", "b.Update", "b.LateUpdate"}},
    {"AfterADestructionTheOthersKeepTheirTurnsAndNewcomersComeLast",
     [](Fixture& f) {
       f.Find("B").Destroy();
       // The end of this frame removes b, so c and d join after a turn has been given up.
       f.host.RunFrame();
       f.Find("C").SetActive(true);
       f.A().CreateChild("D").AddComponent<Recorder>(f.journal, "d");
       // Takes up the first steps of c and d, which are then cleared; the last frame shows the
       // settled order a, c, d.
       f.host.RunFrame();
       f.journal.clear();
       f.host.RunFrame();
     },
     {"a.Update", "c.Update", "d.Update", "a.LateUpdate", "c.LateUpdate", "d.LateUpdate"}},
    {"UnloadingTheSceneDisablesThenDestroysEverythingAwake",
     [](Fixture& f) {
       // The unload is carried out in the next frame, before any Update. Both disables precede
       // both destroys, and c, which never woke, leaves no entry.
       f.world.Scenes().UnloadSceneAsync(0);
       f.host.RunFrame();
     },
     {"a.OnDisable", "b.OnDisable", "a.OnDestroy", "b.OnDestroy"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ComponentSteps, ::testing::ValuesIn(kLifecycleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ComponentSteps, ASceneWakesWholeBeforeAnythingStarts) {
  Fixture f;
  f.world.Scenes().LoadSceneAsync("Level");
  EXPECT_TRUE(f.journal.empty()) << "a load completes on a later frame";
  f.host.RunFrame();
  // Awake and OnEnable come in pairs, parent before child, and only when all pairs are done does
  // the first Start run.
  const Journal expected{"a.Awake", "a.OnEnable", "b.Awake",  "b.OnEnable",   "a.Start",
                         "b.Start", "a.Update",   "b.Update", "a.LateUpdate", "b.LateUpdate"};
  EXPECT_EQ(f.journal, expected);
}

TEST(ComponentSteps, ADisabledComponentWakesButStartsOnlyOnceEnabled) {
  Journal journal;
  World world;
  HeadlessHost host(world);
  Node& node = world.CreateNode("N");
  // Holds waking back until EndBuild. Without it, AddComponent on an active node would write Awake
  // and OnEnable before SetEnabled(false) could take effect.
  world.BeginBuild();
  auto& r = node.AddComponent<Recorder>(journal, "r", false);
  r.SetEnabled(false);
  world.EndBuild(node);
  host.RunFrames(2);
  EXPECT_EQ(journal, (Journal{"r.Awake"}));
  r.SetEnabled(true);
  host.RunFrame();
  // Toggled after Start has run: the next frame must not add a second r.Start.
  r.SetEnabled(false);
  r.SetEnabled(true);
  host.RunFrame();
  EXPECT_EQ(journal, (Journal{"r.Awake", "r.OnEnable", "r.Start", "r.OnDisable", "r.OnEnable"}));
}

TEST(ComponentSteps, AComponentAddedToAnActiveNodeWakesAtOnce) {
  Journal journal;
  World world;
  HeadlessHost host(world);
  Node& node = world.CreateNode("N");
  node.AddComponent<Recorder>(journal, "r", false);
  EXPECT_EQ(journal, (Journal{"r.Awake", "r.OnEnable"}));
  host.RunFrame();
  // Start can be the last entry because this recorder keeps its frame steps silent.
  EXPECT_EQ(journal.back(), "r.Start");
}

TEST(ComponentSteps, ATemplateWakesWholeAfterItIsBuilt) {
  Journal journal;
  World world;
  HeadlessHost host(world);
  Node& parent = world.CreateNode("Parent");
  // The builder runs inside this call, and waking waits until it returns; then the root wakes
  // before its child.
  Node& copy = world.Instantiate(
      [&](Node& root) {
        root.AddComponent<Recorder>(journal, "root", false);
        EXPECT_TRUE(journal.empty()) << "nothing wakes while the template is being built";
        root.CreateChild("Child").AddComponent<Recorder>(journal, "child", false);
      },
      &parent);
  EXPECT_EQ(copy.Parent(), &parent);
  EXPECT_EQ(journal, (Journal{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
}

TEST(ComponentSteps, AComponentDestroyedDuringUpdateOfAnotherNeverUpdatesAgain) {
  Journal journal;
  World world;
  HeadlessHost host(world);
  struct Killer : Component {
    Node* victim = nullptr;
    void Update() override {
      if (victim) victim->Destroy();
      // Forgotten at once, since the node is gone after this frame and later updates must not
      // touch it.
      victim = nullptr;
    }
  };
  Node& killer = world.CreateNode("Killer");
  Node& victim = world.CreateNode("Victim");
  // Added before Killer, so v has its Update in the first frame before it is doomed. It still gets
  // LateUpdate, then the end of the frame removes it, and the other two frames add nothing.
  victim.AddComponent<Recorder>(journal, "v");
  killer.AddComponent<Killer>().victim = &victim;
  // Taken while the node lives; afterwards the plain reference would dangle, whereas the ref
  // resolves to null.
  const NodeRef ref = victim.Ref();
  host.RunFrames(3);
  EXPECT_EQ(world.Resolve(ref), nullptr);
  EXPECT_EQ(journal,
            (Journal{"v.Awake", "v.OnEnable", "v.Start", "v.Update", "v.LateUpdate", "v.OnDisable", "v.OnDestroy"}));
}

// A step that hands over to Component's own says the class has none: from then on that phase
// passes the component by, and everything after it keeps its turn.
TEST(ComponentSteps, AStepThatFindsItHasNothingToDoIsPassedByFromThenOn) {
  Journal journal;
  World world;
  HeadlessHost host(world);
  struct Once : Component {
    Journal* journal = nullptr;
    void Update() override {
      journal->push_back("once.Update");
      Component::Update();
    }
    void LateUpdate() override {
      journal->push_back("once.LateUpdate");
      Component::LateUpdate();
    }
  };
  world.CreateNode("Before").AddComponent<Recorder>(journal, "before");
  // The pointer is set only after AddComponent has already woken the component, so only the frame
  // steps may use it.
  world.CreateNode("Once").AddComponent<Once>().journal = &journal;
  world.CreateNode("After").AddComponent<Recorder>(journal, "after");
  journal.clear();
  host.RunFrames(2);
  // Each phase is dropped separately: once.LateUpdate still runs in the first frame although
  // Update has just been given up. The second frame has neither.
  EXPECT_EQ(journal, (Journal{"before.Start", "after.Start", "before.Update", "once.Update", "after.Update", "before.LateUpdate", "once.LateUpdate",
                              "after.LateUpdate", "before.Update", "after.Update", "before.LateUpdate",
                              "after.LateUpdate"}));
}

// A component added during another's Update wakes at once but first steps on the next frame,
// after every component that was there before it.
TEST(ComponentSteps, AComponentAddedDuringUpdateStepsFromTheNextFrameOn) {
  Journal journal;
  World world;
  HeadlessHost host(world);
  struct Spawner : Component {
    Journal* journal = nullptr;
    bool spawned = false;
    void Update() override {
      journal->push_back("spawner.Update");
      if (spawned) return;
      spawned = true;
      // Runs in the middle of the update pass, so the wake entries fall between spawner.Update and
      // later.Update.
      GetNode().CreateChild("Spawned").AddComponent<Recorder>(*journal, "spawned");
    }
  };
  world.CreateNode("Spawner").AddComponent<Spawner>().journal = &journal;
  world.CreateNode("Later").AddComponent<Recorder>(journal, "later");
  journal.clear();
  host.RunFrames(2);
  // In the first frame spawned gets neither Update nor LateUpdate; in the second its Start
  // precedes the updates and its turn comes last.
  EXPECT_EQ(journal,
            (Journal{"later.Start", "spawner.Update", "spawned.Awake", "spawned.OnEnable", "later.Update", "later.LateUpdate",
                     "spawned.Start", "spawner.Update", "later.Update", "spawned.Update", "later.LateUpdate",
                     "spawned.LateUpdate"}));
}

}  // namespace
}  // namespace quiver
