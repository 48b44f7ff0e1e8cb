#include "engine/task/Task.h"

#include <cassert>

#include "engine/scene/World.h"

namespace quiver {
namespace {

World* g_taskWorld = nullptr;

// Clock comparisons allow for the float steps that build the clocks up.
constexpr double kClockSlack = 1e-6;

bool StepHandle(Task::Handle handle, World& world) {
  auto& promise = handle.promise();
  if (promise.child) {
    if (!StepHandle(promise.child, world)) return false;
    promise.child = {};  // the awaited Task object owns the child's frame and frees it
  } else {
    if (world.GetTime().FrameCount <= promise.wait.AfterFrame) return false;
    if (promise.wait.Ready && !promise.wait.Ready()) return false;
  }
  promise.wait = {};
  handle.resume();
  return handle.done();
}

}  // namespace

World& CurrentTaskWorld() {
  assert(g_taskWorld && "a task wait was used outside a task being stepped by a World");
  return *g_taskWorld;
}

namespace detail {
World* ExchangeTaskWorld(World* world) {
  World* previous = g_taskWorld;
  g_taskWorld = world;
  return previous;
}
}  // namespace detail

bool Task::Step(World& world) {
  if (!_handle || _handle.done()) return true;
  World* previous = detail::ExchangeTaskWorld(&world);
  const bool done = StepHandle(_handle, world);
  detail::ExchangeTaskWorld(previous);
  return done;
}

bool Task::ChildAwaiter::await_ready() { return child.Done(); }

bool Task::ChildAwaiter::await_suspend(Handle parent) {
  // Runs the child up to its first wait now; the parent goes on at once if it has already ended,
  // otherwise when its scheduler step finds the child ended.
  child._handle.resume();
  if (child._handle.done()) return false;
  parent.promise().child = child._handle;
  return true;
}

WaitAwaiter NextFrame() { return WaitFrames(1); }

WaitAwaiter WaitFrames(int frames) {
  const int64_t now = CurrentTaskWorld().GetTime().FrameCount;
  return WaitAwaiter{Task::Wait{now + (frames > 0 ? frames : 1) - 1, nullptr}};
}

WaitAwaiter WaitSeconds(float seconds) {
  World& world = CurrentTaskWorld();
  const double target = world.GetTime().GameTime + static_cast<double>(seconds);
  return WaitAwaiter{Task::Wait{world.GetTime().FrameCount,
                                [&world, target] { return world.GetTime().GameTime + kClockSlack >= target; }}};
}

WaitAwaiter WaitRealSeconds(float seconds) {
  World& world = CurrentTaskWorld();
  const double target = world.GetTime().RealTime + static_cast<double>(seconds);
  return WaitAwaiter{Task::Wait{world.GetTime().FrameCount,
                                [&world, target] { return world.GetTime().RealTime + kClockSlack >= target; }}};
}

WaitAwaiter WaitUntil(std::function<bool()> condition) {
  const bool now = condition();
  World& world = CurrentTaskWorld();
  return WaitAwaiter{Task::Wait{world.GetTime().FrameCount, std::move(condition)}, now};
}

}  // namespace quiver
