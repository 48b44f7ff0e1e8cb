// Scene operations: when loads and unloads complete, the active scene, single-mode loads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "host/headless/HeadlessHost.h"

namespace quiver {
namespace {

// Carries no data; tests count the instances to see how many scenes' components are still alive.
struct Marker : Component {};

// A world with a four-scene build list: boot 0, Main 1, Level_1 2, Level_2 3. Each scene makes one
// root tagged with the scene's own name, so FindWithTag tells whether that scene's content exists.
// The host is declared after the world because it is built from it.
struct Fixture {
  World world;
  HeadlessHost host{world};
  Fixture() {
    std::vector<SceneDefinition> build;
    for (const char* name : {"boot", "Main", "Level_1", "Level_2"}) {
      // The name is captured by value since the builder runs later, when the scene is loaded; the
      // pointer stays good because it points to a string literal.
      build.push_back({name, [name](Scene& scene) {
                         Node& n = scene.CreateNode(std::string(name) + "-root");
                         n.SetTag(name);
                         n.AddComponent<Marker>();
                       }});
    }
    world.Scenes().SetBuildList(std::move(build));
  }
  SceneManager& scenes() { return world.Scenes(); }
};

TEST(Scenes, TheBuildListNamesEverySceneByIndex) {
  Fixture f;
  EXPECT_EQ(f.scenes().SceneCountInBuild(), 4);
  EXPECT_EQ(f.scenes().SceneNameAt(2), "Level_1");
  // An index past the list gives an empty name, and an unknown name below gives -1; neither is a
  // crash.
  EXPECT_EQ(f.scenes().SceneNameAt(9), "");
  EXPECT_EQ(f.scenes().BuildIndexOf("Level_2"), 3);
  EXPECT_EQ(f.scenes().BuildIndexOf("Level_3"), -1);
}

TEST(Scenes, AnAdditiveLoadCompletesOnTheNextFrameAndTheFirstSceneBecomesActive) {
  Fixture f;
  SceneOperation main = f.scenes().LoadSceneAsync("Main");
  EXPECT_FALSE(main.IsDone());
  // Asking for a load builds nothing yet: the scene's nodes appear during the next frame.
  EXPECT_EQ(f.world.FindWithTag("Main"), nullptr);
  f.host.RunFrame();
  EXPECT_TRUE(main.IsDone());
  EXPECT_FALSE(main.Failed());
  ASSERT_NE(f.world.FindWithTag("Main"), nullptr);
  EXPECT_EQ(f.scenes().GetActiveScene()->Name(), "Main");

  SceneOperation level = f.scenes().LoadSceneAsync("Level_1");
  f.host.RunFrame();
  EXPECT_TRUE(level.IsDone());
  EXPECT_EQ(f.scenes().LoadedSceneCount(), 2);
  EXPECT_EQ(f.scenes().GetActiveScene()->Name(), "Main") << "loading does not change the active scene";
  ASSERT_TRUE(f.scenes().SetActiveScene(*f.scenes().GetSceneByName("Level_1")));
  Node& runtime = f.world.CreateNode("spawned");
  EXPECT_EQ(runtime.GetScene()->Name(), "Level_1") << "objects created at run time go to the active scene";
}

TEST(Scenes, UnloadingByBuildIndexDestroysTheSceneAndMovesTheActiveScene) {
  Fixture f;
  f.scenes().LoadSceneAsync("Main");
  f.scenes().LoadSceneAsync("Level_1");
  f.host.RunFrame();
  f.scenes().SetActiveScene(*f.scenes().GetSceneByName("Level_1"));
  // Taken as a NodeRef before the unload, because a plain pointer would dangle once the node is
  // destroyed, while Resolve then answers null.
  const NodeRef levelRoot = f.world.FindWithTag("Level_1")->Ref();
  SceneOperation unload = f.scenes().UnloadSceneAsync(2);
  EXPECT_FALSE(unload.IsDone());
  f.host.RunFrame();
  EXPECT_TRUE(unload.IsDone());
  EXPECT_EQ(f.world.Resolve(levelRoot), nullptr);
  EXPECT_EQ(f.scenes().GetActiveScene()->Name(), "Main");
  // Two markers were loaded, one for each scene; the one left belongs to Main.
  EXPECT_EQ(f.world.FindObjectsOfType<Marker>().size(), 1u);
}

TEST(Scenes, ASingleModeLoadReplacesEveryLoadedScene) {
  Fixture f;
  f.scenes().LoadSceneAsync("Main");
  f.scenes().LoadSceneAsync("Level_2");
  f.host.RunFrame();
  // Unlike the additive LoadSceneAsync calls above, this drops both loaded scenes and leaves only
  // boot.
  f.scenes().LoadScene(0);
  f.host.RunFrame();
  ASSERT_EQ(f.scenes().LoadedSceneCount(), 1);
  EXPECT_EQ(f.scenes().GetActiveScene()->Name(), "boot");
  EXPECT_EQ(f.world.FindWithTag("Main"), nullptr);
}

TEST(Scenes, MistakesAreLoggedAndReportedAsFailedOperations) {
  Fixture f;
  LogCapture log;
  log.SetQuiet(true);
  SceneOperation missing = f.scenes().LoadSceneAsync("Level_3");
  // Index 3 is Level_2, which is in the build list but was not loaded, so this is a different
  // mistake from the unknown name above.
  SceneOperation notLoaded = f.scenes().UnloadSceneAsync(3);
  f.host.RunFrame();
  EXPECT_TRUE(missing.IsDone() && missing.Failed());
  // A failed operation also counts as done, so code that waits on IsDone does not wait forever;
  // Failed tells the two outcomes apart.
  EXPECT_TRUE(notLoaded.IsDone() && notLoaded.Failed());
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

// A loader polls its load the way the level loader does: first in the frame the load began.
struct Loader : Component {
  std::vector<std::string> journal;
  // Asks for the load, then checks it once a frame until it is done, noting the frame number at
  // each look.
  Task Load() {
    SceneOperation op = GetWorld().Scenes().LoadSceneAsync("Level_1");
    while (!op.IsDone()) {
      journal.push_back("waiting@" + std::to_string(GetTime().FrameCount));
      co_await NextFrame();
    }
    journal.push_back("loaded@" + std::to_string(GetTime().FrameCount));
  }
  void Start() override { StartTask(Load()); }
};

TEST(Scenes, APolledLoadIsSeenDoneInTheTaskPhaseOfTheFrameItCompletes) {
  Fixture f;
  Loader& loader = f.world.CreateNode("loader").AddComponent<Loader>();
  // Start runs in frame 1, where the load has only been asked for. By the time the task resumes in
  // frame 2 the load is complete. The third frame shows that nothing more is written.
  f.host.RunFrames(3);
  EXPECT_EQ(loader.journal, (std::vector<std::string>{"waiting@1", "loaded@2"}));
}

}  // namespace
}  // namespace quiver
