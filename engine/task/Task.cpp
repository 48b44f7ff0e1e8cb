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
    const Task::Wait& wait = promise.wait;
    if (world.GetTime().FrameCount <= wait.AfterFrame) return false;
    if (wait.On != Task::Clock::None) {
      const double now = wait.On == Task::Clock::Game ? world.GetTime().GameTime : world.GetTime().RealTime;
      if (!(now + kClockSlack >= wait.Until)) return false;
    }
    if (wait.Ready && !wait.Ready()) return false;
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
  WaitAwaiter awaiter;
  awaiter.wait.AfterFrame = now + (frames > 0 ? frames : 1) - 1;
  return awaiter;
}

namespace {

// Waits until the clock has run the seconds on from now, at the earliest on the next frame.
WaitAwaiter WaitOnClock(Task::Clock clock, double now, float seconds) {
  WaitAwaiter awaiter;
  awaiter.wait.AfterFrame = CurrentTaskWorld().GetTime().FrameCount;
  awaiter.wait.On = clock;
  awaiter.wait.Until = now + static_cast<double>(seconds);
  return awaiter;
}

}  // namespace

WaitAwaiter WaitSeconds(float seconds) {
  return WaitOnClock(Task::Clock::Game, CurrentTaskWorld().GetTime().GameTime, seconds);
}

WaitAwaiter WaitRealSeconds(float seconds) {
  return WaitOnClock(Task::Clock::Real, CurrentTaskWorld().GetTime().RealTime, seconds);
}

WaitAwaiter WaitUntil(Callback<bool()> condition) {
  WaitAwaiter awaiter;
  awaiter.ready_now = condition();
  awaiter.wait.AfterFrame = CurrentTaskWorld().GetTime().FrameCount;
  awaiter.wait.Ready = std::move(condition);
  return awaiter;
}

}  // namespace quiver
