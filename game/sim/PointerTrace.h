#pragma once
// A pointer trace: the pointer events of one run, each with the frame that applied it. Replaying a
// trace queues every event just before its frame, so the game sees the same input on the same
// frame, whatever host or machine replays it.
//
// The file is text, one event a line, after a header:
//
//   quiver-pointer-trace 1
//   seed 12345                  (optional: the seed of the recorded run)
//   # comments and blank lines are skipped
//   <frame> down|move|up|cancel <finger> <x> <y>
//
// Positions are screen pixels (bottom-left origin), written with enough digits to read back the
// same float. Frames never go backwards.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace quiver::sim {

struct TimedPointerEvent {
  int64_t Frame = 0;  // the World's frame count of the frame that applies it (the first frame is 1)
  PointerEvent Event;
};

struct PointerTrace {
  std::optional<uint64_t> Seed;
  std::vector<TimedPointerEvent> Events;
};

[[nodiscard]] std::string FormatPointerTrace(const PointerTrace& trace);
// Reads trace text; on a bad line, error names the line and what is wrong and nullopt comes back.
[[nodiscard]] std::optional<PointerTrace> ParsePointerTrace(std::string_view text, std::string& error);

// Files. Both report a failure through error (naming the path) and return false / nullopt.
bool WritePointerTrace(const std::string& path, const PointerTrace& trace, std::string& error);
[[nodiscard]] std::optional<PointerTrace> ReadPointerTrace(const std::string& path, std::string& error);

[[nodiscard]] const char* PointerKindName(PointerEvent::Kind kind);

}  // namespace quiver::sim
