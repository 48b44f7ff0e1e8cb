#pragma once
// A pointer trace: the pointer events of one run, each with the frame that applied it. Replaying a
// trace queues every event just before its frame, so the game sees the same input on the same
// frame, whatever host or machine replays it.
//
// The file is text, one event a line, after a header:
//
//   quiver-pointer-trace 1
//   seed 12345                  (optional: the seed of the recorded run)
//   screen 1080 1920            (optional: the screen's size in pixels; 1080 x 1920 when absent)
//   # comments and blank lines are skipped
//   <frame> down|move|up|cancel <finger> <x> <y>
//
// Positions are screen pixels (bottom-left origin), written with enough digits to read back the
// same float. Frames never go backwards. A drag moves the swarm by its share of the screen's width,
// so a replay gives the game the recorded screen size, whatever size it is drawn at.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/Input.h"

namespace quiver::sim {

struct TimedPointerEvent {
  int64_t Frame = 0;  // the World's frame count of the frame that applies it (the first frame is 1)
  PointerEvent Event;
};

struct PointerTrace {
  // The headless runner's screen: portrait 1080 x 1920.
  static constexpr float DEFAULT_SCREEN_WIDTH = 1080.0f;
  static constexpr float DEFAULT_SCREEN_HEIGHT = 1920.0f;

  std::optional<uint64_t> Seed;
  Vec2 Screen{DEFAULT_SCREEN_WIDTH, DEFAULT_SCREEN_HEIGHT};
  std::vector<TimedPointerEvent> Events;
};

// Plays a trace into a World's Input: before each frame, Feed queues the events recorded for it.
class TracePlayer {
 public:
  explicit TracePlayer(PointerTrace trace) : _trace(std::move(trace)) {}

  // Queues every event of the frame about to run (input's World frame count + 1) and of any frame
  // before it not yet queued; sets the recorded screen size first.
  void Feed(Input& input, int64_t frameAboutToRun);

  [[nodiscard]] const PointerTrace& Trace() const { return _trace; }
  [[nodiscard]] bool Finished() const { return _next >= _trace.Events.size(); }

 private:
  PointerTrace _trace;
  size_t _next = 0;
};

[[nodiscard]] std::string FormatPointerTrace(const PointerTrace& trace);
// Reads trace text; on a bad line, error names the line and what is wrong and nullopt comes back.
[[nodiscard]] std::optional<PointerTrace> ParsePointerTrace(std::string_view text, std::string& error);

// Files. Both report a failure through error (naming the path) and return false / nullopt.
bool WritePointerTrace(const std::string& path, const PointerTrace& trace, std::string& error);
[[nodiscard]] std::optional<PointerTrace> ReadPointerTrace(const std::string& path, std::string& error);

[[nodiscard]] const char* PointerKindName(PointerEvent::Kind kind);

}  // namespace quiver::sim
