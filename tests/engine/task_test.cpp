// Tasks: when each wait resumes, nesting, and how tasks end with their owner.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "host/headless/HeadlessHost.h"

namespace quiver {
namespace {

// Starts coroutines through a component and checks in which frame each wait lets them go on.
// StartTask runs a body at once as far as its first unmet wait; after that the host's frames
// resume it, so a test starts a task, runs some frames and reads the result. Most tests read the
// journal, whose entries pair a word with the frame count, such as "next@2"; the count is 0 until
// a frame has run.
struct Runner : Component {
  std::vector<std::string> journal;
  void Note(const std::string& what) { journal.push_back(what + "@" + std::to_string(GetTime().FrameCount)); }
};

struct Fixture {
  World world;
  HeadlessHost host{world};  // 1/60 s per frame
  Runner& runner = world.CreateNode("runner").AddComponent<Runner>();
};

TEST(Tasks, RunAtOnceUpToTheirFirstWaitThenOncePerFrame) {
  Fixture f;
  f.host.RunFrame();  // frame 1
  auto task = [](Runner& r) -> Task {
    r.Note("begin");
    co_await NextFrame();
    r.Note("next");
    co_await WaitFrames(3);
    r.Note("three");
  };
  f.runner.StartTask(task(f.runner));
  // Begun in frame 1, the task resumes from NextFrame in 2 and from WaitFrames(3) in 2 + 3 = 5.
  // The run goes on to frame 6, so a late or repeated entry would show.
  f.host.RunFrames(5);
  EXPECT_EQ(f.runner.journal, (std::vector<std::string>{"begin@1", "next@2", "three@5"}));
}

TEST(Tasks, GameSecondsFollowTheTimeScaleAndRealSecondsDoNot) {
  Fixture f;
  f.world.SetTimeScale(0.5f);
  auto game = [](Runner& r) -> Task {
    co_await WaitSeconds(1.0f);
    r.Note("game");
  };
  auto real = [](Runner& r) -> Task {
    co_await WaitRealSeconds(1.0f);
    r.Note("real");
  };
  f.runner.StartTask(game(f.runner));
  f.runner.StartTask(real(f.runner));
  // At scale 0.5 a game second takes 2 real seconds, which is 120 frames of 1/60 s; the real
  // second takes 60. Ten spare frames follow.
  f.host.RunFrames(130);
  EXPECT_EQ(f.runner.journal, (std::vector<std::string>{"real@60", "game@120"}));
}

TEST(Tasks, UnderTimeScaleZeroGameWaitsNeverEnd) {
  Fixture f;
  f.world.SetTimeScale(0.0f);
  auto game = [](Runner& r) -> Task {
    co_await WaitSeconds(0.1f);
    r.Note("game");
  };
  f.runner.StartTask(game(f.runner));
  f.host.RunFrames(100);
  EXPECT_TRUE(f.runner.journal.empty());
}

TEST(Tasks, WaitUntilIsCheckedAtOnceThenOncePerFrame) {
  Fixture f;
  int checks = 0;
  bool open = false;
  // The captures live in the lambda object, not in the coroutine's frame, so the lambda is kept in
  // a named variable that outlasts the task.
  auto task = [&](Runner& r) -> Task {
    co_await WaitUntil([&] { return ++checks, true; });
    r.Note("immediate");
    co_await WaitUntil([&] { return ++checks, open; });
    r.Note("opened");
  };
  f.runner.StartTask(task(f.runner));
  EXPECT_EQ(checks, 2) << "both conditions were checked before StartTask returned";
  f.host.RunFrames(2);
  EXPECT_EQ(checks, 4);
  open = true;
  f.host.RunFrame();
  EXPECT_EQ(f.runner.journal, (std::vector<std::string>{"immediate@0", "opened@3"}));
}

TEST(Tasks, ANestedTaskRunsToItsEndBeforeItsParentGoesOn) {
  Fixture f;
  auto child = [](Runner& r, std::string name) -> Task {
    r.Note(name + "-begin");
    co_await NextFrame();
    r.Note(name + "-end");
  };
  auto quick = [](Runner& r) -> Task {
    r.Note("quick");
    // Makes the body a coroutine although it waits for nothing. Its parent goes on within the same
    // frame, which is why "quick" and "after-quick" both carry frame 1.
    co_return;
  };
  auto parent = [&](Runner& r) -> Task {
    co_await child(r, "child");
    r.Note("after-child");
    co_await quick(r);
    r.Note("after-quick");
  };
  f.runner.StartTask(parent(f.runner));
  f.host.RunFrames(3);
  EXPECT_EQ(f.runner.journal,
            (std::vector<std::string>{"child-begin@0", "child-end@1", "after-child@1", "quick@1", "after-quick@1"}));
}

// The coroutine below never leaves its loop, so a Flag inside it is destroyed only together with
// the coroutine's frame, and *alive turns false at that moment.
struct Flag {
  bool* alive;
  explicit Flag(bool* a) : alive(a) { *alive = true; }
  ~Flag() { *alive = false; }
};

TEST(Tasks, EndWhenStoppedOrWhenTheirOwnerIsDeactivatedOrDestroyed) {
  struct Case {
    const char* name;
    void (*end)(Fixture&, TaskHandle);
  };
  const Case cases[] = {
      {"stopped", [](Fixture& f, TaskHandle h) { f.runner.StopTask(h); }},
      {"deactivated", [](Fixture& f, TaskHandle) { f.runner.GetNode().SetActive(false); }},
      {"destroyed", [](Fixture& f, TaskHandle) { f.runner.GetNode().Destroy(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    bool frameAlive = false;
    int steps = 0;
    auto forever = [&]() -> Task {
      Flag flag(&frameAlive);
      for (;;) {
        ++steps;
        co_await NextFrame();
      }
    };
    TaskHandle handle = f.runner.StartTask(forever());
    EXPECT_TRUE(f.world.Tasks().IsRunning(handle));
    f.host.RunFrames(2);
    c.end(f, handle);
    f.host.RunFrame();  // a destroyed owner goes at the end of this frame
    // Counted after the frame in which the task may still have taken a step, so only later steps
    // fail the test.
    const int stepsAtEnd = steps;
    f.host.RunFrames(3);
    EXPECT_EQ(steps, stepsAtEnd);
    EXPECT_FALSE(frameAlive) << "the coroutine's frame was freed";
    EXPECT_FALSE(f.world.Tasks().IsRunning(handle));
  }
}

TEST(Tasks, ATaskOnAnInactiveNodeDoesNotStart) {
  World world;
  Runner& runner = world.CreateNode("runner").AddComponent<Runner>();
  runner.GetNode().SetActive(false);
  bool ran = false;
  auto task = [&]() -> Task {
    ran = true;
    co_return;
  };
  // Calling task() only creates the Task. Its body has to wait for StartTask, which refuses here
  // and returns a null handle, so ran stays false.
  EXPECT_TRUE(runner.StartTask(task()).IsNull());
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace quiver
