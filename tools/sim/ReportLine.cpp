/*
 * Turns one line of JSON text into a LevelReport. ParseReportLine parses the text and hands the
 * document to a LineReader, whose typed readers look a member up through Find and copy it out;
 * ReadEvent does the same for an entry of the events array with a reader of its own. Reading stops
 * at the first bad member, whose message waits in Error until the caller copies it into its own
 * error. The values gather in a local report that replaces the caller's only at the very end.
 */
#include "tools/sim/ReportLine.h"

#include <cstdint>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

namespace quiver::sim {
namespace {

using nlohmann::json;

// Each reader leaves out alone when the member is missing, and fails with the member's name when
// it is of the wrong kind.
class LineReader {
 public:
  explicit LineReader(const json& object, std::string path = "") : _object(object), _path(std::move(path)) {}

  bool Text(const char* name, std::string& out, bool nullable = false) {
    const json* m = Find(name);
    if (!m) return true;
    if (nullable && m->is_null()) {
      out.clear();
      return true;
    }
    if (!m->is_string()) return Wrong(name, "a string");
    out = m->get<std::string>();
    return true;
  }

  bool Integer(const char* name, int64_t& out) {
    const json* m = Find(name);
    if (!m) return true;
    // The JSON library goes by how a number is written, so 3 is accepted but 3.0 and 3e0 are
    // refused although their value is whole.
    if (!m->is_number_integer()) return Wrong(name, "a whole number");
    out = m->get<int64_t>();
    return true;
  }

  bool Arrows(const char* name, std::optional<int32_t>& out) {
    const json* m = Find(name);
    if (!m) return true;
    // Null has to be caught before Integer sees the member, since Integer refuses it. Null clears
    // out, while a missing member leaves it as it was.
    if (m->is_null()) {
      out.reset();
      return true;
    }
    int64_t value = 0;
    if (!Integer(name, value)) return false;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
      return Wrong(name, "a 32-bit whole number");
    }
    out = static_cast<int32_t>(value);
    return true;
  }

  bool Seconds(const char* name, double& out) {
    const json* m = Find(name);
    if (!m) return true;
    if (!m->is_number()) return Wrong(name, "a number");
    out = m->get<double>();
    return true;
  }

  [[nodiscard]] const json* Find(const char* name) const {
    const auto it = _object.find(name);
    return it == _object.end() ? nullptr : &*it;
  }

  bool Wrong(const char* name, const char* wanted) {
    // An event's reader gives, for example, "events[2].time: wants a number"; the top-level reader
    // has an empty path and so writes no dot.
    Error = (_path.empty() ? "" : _path + ".") + name + ": wants " + wanted;
    return false;
  }

  std::string Error;

 private:
  // Held by reference, and Find returns pointers into it, so the parsed document must outlive the
  // reader.
  const json& _object;
  std::string _path;
};

bool ReadEvent(const json& node, const std::string& path, LevelEventRecord& event, std::string& error) {
  if (!node.is_object()) {
    error = path + ": wants an object";
    return false;
  }
  LineReader r(node, path);
  const bool ok = r.Text("event", event.Event) && r.Seconds("time", event.Time) && r.Arrows("arrows", event.Arrows) &&
                  r.Text("reason", event.Reason, true);
  if (!ok) error = r.Error;
  return ok;
}

}  // namespace

bool ParseReportLine(std::string_view line, LevelReport& report, std::string& error) {
  // The last argument turns exceptions off: broken text comes back as a discarded value instead of
  // a throw.
  const json document = json::parse(line.begin(), line.end(), nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    error = "not a report line (a JSON object): '" + std::string(line.substr(0, 80)) + "'";
    return false;
  }
  LevelReport read;
  LineReader r(document);
  int64_t rawLevel = read.RawLevel;
  bool ok = r.Integer("level", rawLevel) && r.Text("scene", read.Scene) && r.Text("end_type", read.EndType) &&
            r.Text("outcome", read.Outcome) && r.Text("reason", read.Reason, true) &&
            r.Arrows("arrows_at_finish", read.ArrowsAtFinish) && r.Integer("coins_before", read.CoinsBefore) &&
            r.Integer("coins_after", read.CoinsAfter) && r.Seconds("game_seconds", read.GameSeconds) &&
            r.Integer("frames", read.Frames);
  // Testing ok first keeps the message of an earlier failure from being replaced by this one.
  if (ok && (rawLevel < std::numeric_limits<int32_t>::min() || rawLevel > std::numeric_limits<int32_t>::max())) {
    ok = r.Wrong("level", "a 32-bit whole number");
  }
  if (!ok) {
    error = r.Error;
    return false;
  }
  read.RawLevel = static_cast<int32_t>(rawLevel);
  if (const json* events = r.Find("events")) {
    if (!events->is_array()) {
      error = "events: wants an array";
      return false;
    }
    for (size_t i = 0; i < events->size(); ++i) {
      // A fresh record for each entry, so members one event lacks get the defaults and not the
      // values of the event before.
      LevelEventRecord event;
      if (!ReadEvent((*events)[i], "events[" + std::to_string(i) + "]", event, error)) return false;
      read.Events.push_back(std::move(event));
    }
  }
  report = std::move(read);
  return true;
}

}  // namespace quiver::sim
