/*
 * Stores pointer input as a text of one event per line, reads it back, and replays it into the
 * game frame by frame. Writing and reading share the same header and event names, so a formatted
 * trace can be parsed again. The parser checks every line and stops at the first bad one with its
 * line number, to which the file reader adds the path. It accepts events only in frame order, and
 * the player relies on that order to walk the list once from front to back.
 */
#include "tools/sim/PointerTrace.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quiver::sim {
namespace {

// The parser compares the two words of this line separately, so a change here has to be made there
// as well.
constexpr const char* HEADER = "quiver-pointer-trace 1";

// The inverse of PointerKindName: a name added to one belongs in the other, or written traces
// can't be read back.
std::optional<PointerEvent::Kind> KindFromName(std::string_view name) {
  if (name == "down") return PointerEvent::Kind::Down;
  if (name == "move") return PointerEvent::Kind::Move;
  if (name == "up") return PointerEvent::Kind::Up;
  if (name == "cancel") return PointerEvent::Kind::Cancel;
  return std::nullopt;
}

// Splits at blanks and tabs, and counts a carriage return as blank, so files with Windows line
// ends parse too. The words are views into the line and live only as long as its text.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Accepts the word only if the whole of it is a number, so "12x" fails. errno is cleared first
// because strtoll reports an overflow through it, and an empty word needs its own test since its
// end pointer would match.
bool ToInt64(std::string_view word, int64_t& out) {
  const std::string text(word);
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || text.empty() || end != text.c_str() + text.size()) return false;
  out = value;
  return true;
}

// The word must be used up here too, and the comparison of the value with itself turns away NaN,
// which is unequal to itself.
bool ToFloat(std::string_view word, float& out) {
  const std::string text(word);
  char* end = nullptr;
  const float value = std::strtof(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size() || value != value) return false;
  out = value;
  return true;
}

}  // namespace

const char* PointerKindName(PointerEvent::Kind kind) {
  switch (kind) {
    case PointerEvent::Kind::Down:
      return "down";
    case PointerEvent::Kind::Move:
      return "move";
    case PointerEvent::Kind::Up:
      return "up";
    case PointerEvent::Kind::Cancel:
      return "cancel";
  }
  return "move";
}

// Writes the header, the optional settings, then the events in their given order without sorting
// them. A press of finger 0 in frame 12 at 540.5, 960 becomes "12 down 0 540.5 960".
std::string FormatPointerTrace(const PointerTrace& trace) {
  std::string text = std::string(HEADER) + "\n";
  char line[160];
  if (trace.Seed) {
    std::snprintf(line, sizeof line, "seed %" PRIu64 "\n", *trace.Seed);
    text += line;
  }
  // The size is written only when it differs from the default, so a trace without this line counts
  // as recorded at the default size.
  if (trace.Screen != Vec2(PointerTrace::DEFAULT_SCREEN_WIDTH, PointerTrace::DEFAULT_SCREEN_HEIGHT)) {
    std::snprintf(line, sizeof line, "screen %.9g %.9g\n", static_cast<double>(trace.Screen.x),
                  static_cast<double>(trace.Screen.y));
    text += line;
  }
  for (const TimedPointerEvent& e : trace.Events) {
    // %.9g reads back as the same float.
    std::snprintf(line, sizeof line, "%" PRId64 " %s %d %.9g %.9g\n", e.Frame, PointerKindName(e.Event.Type),
                  e.Event.FingerId, static_cast<double>(e.Event.Position.x), static_cast<double>(e.Event.Position.y));
    text += line;
  }
  return text;
}

// Takes the text line by line and returns either the whole trace or nothing, with the reason in
// error. Blank lines and lines starting with # are skipped but still counted, so the number in a
// message matches the one an editor shows.
std::optional<PointerTrace> ParsePointerTrace(std::string_view text, std::string& error) {
  PointerTrace trace;
  bool sawHeader = false;
  int lineNumber = 0;
  int64_t lastFrame = 0;
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(lineNumber) + ": " + what;
    return std::nullopt;
  };
  while (!text.empty()) {
    const size_t newline = text.find('\n');
    const std::string_view line = text.substr(0, newline);
    // A last line without a line break is taken whole, and the text then becomes empty, which ends
    // the loop.
    text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
    ++lineNumber;
    const std::vector<std::string_view> words = Words(line);
    if (words.empty() || words[0].front() == '#') continue;
    // The first line with content must be the header, so comments may stand above it but settings
    // and events may not.
    if (!sawHeader) {
      if (words.size() != 2 || words[0] != "quiver-pointer-trace" || words[1] != "1") {
        return fail(std::string("not a pointer trace: the first line must be \"") + HEADER + "\"");
      }
      sawHeader = true;
      continue;
    }
    if (words[0] == "seed") {
      const std::string digits = words.size() == 2 ? std::string(words[1]) : std::string();
      // Only digits pass, because strtoull itself would accept a minus sign and wrap the value
      // around.
      if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
        return fail("seed wants one whole number");
      }
      errno = 0;
      const unsigned long long seed = std::strtoull(digits.c_str(), nullptr, 10);
      if (errno != 0) return fail("seed is out of range");
      trace.Seed = seed;
      continue;
    }
    if (words[0] == "screen") {
      float width = 0.0f, height = 0.0f;
      // The upper bound also stops a number too large for a float, which strtof returns as
      // infinity.
      if (words.size() != 3 || !ToFloat(words[1], width) || !ToFloat(words[2], height) || !(width >= 1.0f) ||
          !(height >= 1.0f) || width > 100000.0f || height > 100000.0f) {
        return fail("screen wants a width and a height in pixels, from 1 to 100000");
      }
      trace.Screen = Vec2(width, height);
      continue;
    }
    if (words.size() != 5) return fail("wants <frame> <down|move|up|cancel> <finger> <x> <y>");
    TimedPointerEvent e;
    int64_t finger = 0;
    const std::optional<PointerEvent::Kind> kind = KindFromName(words[1]);
    if (!ToInt64(words[0], e.Frame) || e.Frame < 1) return fail("the frame must be a whole number of at least 1");
    // Equal frames are allowed, since one frame can hold several events; only a step backwards is
    // refused.
    if (e.Frame < lastFrame)
      return fail("frame " + std::to_string(e.Frame) + " comes after frame " + std::to_string(lastFrame));
    if (!kind) return fail("unknown event '" + std::string(words[1]) + "' (down, move, up or cancel)");
    if (!ToInt64(words[2], finger) || finger < 0 || finger > 1000)
      return fail("the finger must be a whole number from 0 to 1000");
    if (!ToFloat(words[3], e.Event.Position.x) || !ToFloat(words[4], e.Event.Position.y)) {
      return fail("the position wants two numbers");
    }
    e.Event.Type = *kind;
    e.Event.FingerId = static_cast<int>(finger);
    lastFrame = e.Frame;
    trace.Events.push_back(e);
  }
  if (!sawHeader) {
    // A text with no content at all may have run through several blank lines, so the message is
    // set to point at the first.
    lineNumber = 1;
    return fail(std::string("not a pointer trace: the first line must be \"") + HEADER + "\"");
  }
  return trace;
}

// Queues everything due up to and including the given frame. The position is kept between calls,
// so each event is queued once, and events of a frame that was passed over still arrive, in order,
// on the next call.
void TracePlayer::Feed(Input& input, int64_t frameAboutToRun) {
  input.SetScreenSize(_trace.Screen);
  const std::vector<TimedPointerEvent>& events = _trace.Events;
  while (_next < events.size() && events[_next].Frame <= frameAboutToRun) input.QueueEvent(events[_next++].Event);
}

bool WritePointerTrace(const std::string& path, const PointerTrace& trace, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = path + ": cannot write the pointer trace: " + std::strerror(errno);
    return false;
  }
  const std::string text = FormatPointerTrace(trace);
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // Buffered bytes may reach the disk only on closing, so a full disk can show up here even when
  // fwrite reported success.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    error = path + ": the pointer trace could not be written whole";
    return false;
  }
  return true;
}

std::optional<PointerTrace> ReadPointerTrace(const std::string& path, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    error = path + ": cannot read the pointer trace: " + std::strerror(errno);
    return std::nullopt;
  }
  std::string text;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  std::fclose(file);
  std::string lineError;
  std::optional<PointerTrace> trace = ParsePointerTrace(text, lineError);
  if (!trace) error = path + ": " + lineError;
  return trace;
}

}  // namespace quiver::sim
