#pragma once
// Tasks: coroutines stepped once per frame by the World's task phase.
//
//   Task LevelLoader::LoadTask() {
//     SceneOperation load = GetWorld().Scenes().LoadSceneAsync("Level_1");
//     co_await WaitUntil([&] { return load.IsDone(); });   // checked at once, then once per frame
//     co_await WaitSeconds(0.25f);                          // game time
//     co_await WaitRealSeconds(1.0f);                       // real time, ignores the time scale
//     co_await NextFrame();
//     co_await OtherTask();                                 // runs a nested task to its end
//   }
//   TaskHandle handle = StartTask(LoadTask());              // runs at once up to the first wait
//
// Rules of use:
// - A task is lazy: nothing runs until a component starts it (or a parent task awaits it).
// - Waits may only be awaited inside a Task that runs on a World's scheduler.
// - Capture by reference only what outlives the task (the component's own members do: a task dies
//   with its owner's node).
// - g++ 12 destroys a capturing lambda written inside a co_await expression twice. Name it first:
//     auto loaded = [op] { return op.IsDone(); };
//     co_await WaitUntil(loaded);

#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/Callback.h"
#include "engine/task/Coroutine.h"

namespace quiver {

class World;

struct TaskHandle {
  uint32_t Id = 0;  // 0: no task
  [[nodiscard]] bool IsNull() const { return Id == 0; }
  friend bool operator==(const TaskHandle&, const TaskHandle&) = default;
};

class Task {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  // A clock a wait may be for: none, game time or real time.
  enum class Clock : uint8_t { None, Game, Real };

  // What a suspended task waits for. Ready when the frame is past AfterFrame, the clock (if any)
  // has reached Until, and Ready() (if given) holds.
  struct Wait {
    int64_t AfterFrame = -1;
    Clock On = Clock::None;
    double Until = 0.0;
    Callback<bool()> Ready;
  };

  struct promise_type {
    Wait wait;
    Handle child;  // a nested task being awaited, stepped before this one

    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }
  };

  Task() = default;
  explicit Task(Handle handle) : _handle(handle) {}
  Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Destroy();
      _handle = std::exchange(other._handle, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Destroy(); }

  [[nodiscard]] bool Valid() const { return static_cast<bool>(_handle); }
  [[nodiscard]] bool Done() const { return !_handle || _handle.done(); }

  // Advances the task if what it waits for is ready. Returns true once it has finished.
  bool Step(World& world);

  // co_await on a Task: the child starts at once and the parent resumes when it ends.
  struct ChildAwaiter {
    Task& child;
    bool await_ready();
    bool await_suspend(Handle parent);
    void await_resume() noexcept {}
  };
  ChildAwaiter operator co_await() & { return ChildAwaiter{*this}; }
  // Awaiting a temporary: the frame of the awaiting coroutine keeps it alive until resumed.
  ChildAwaiter operator co_await() && { return ChildAwaiter{*this}; }

 private:
  void Destroy() {
    if (_handle) _handle.destroy();
    _handle = {};
  }
  Handle _handle;
};

// -- waits --

// Which World is stepping tasks right now (set by the scheduler; the main loop is single-threaded).
World& CurrentTaskWorld();

struct WaitAwaiter {
  Task::Wait wait;
  bool ready_now = false;
  bool await_ready() const noexcept { return ready_now; }
  void await_suspend(Task::Handle handle) { handle.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};

// Resumes in the next frame's task phase.
WaitAwaiter NextFrame();
// Resumes in the first task phase at least `frames` frames later.
WaitAwaiter WaitFrames(int frames);
// Resumes in the first task phase whose game time is at least `seconds` later (at least one frame).
WaitAwaiter WaitSeconds(float seconds);
// As WaitSeconds, in real time: unaffected by the time scale.
WaitAwaiter WaitRealSeconds(float seconds);
// Checked at once; if false, checked once per frame in the task phase until true.
WaitAwaiter WaitUntil(Callback<bool()> condition);

}  // namespace quiver
