#pragma once
// Reading back a --report json line (LevelReport.h) into a LevelReport: how --validate collects
// the rides its child runners played. Members the line lacks keep the record's defaults; a line
// that is not JSON, or a member of the wrong kind, is an error naming the member.
//
// Not JsonReader (engine/json): a report writes null for "no reason" and "never crossed the finish
// line", and JsonReader takes null for no value at all.

#include <string>
#include <string_view>

#include "tools/sim/LevelReport.h"

namespace quiver::sim {

// True and report filled when line is a report; false and error set otherwise (report untouched).
[[nodiscard]] bool ParseReportLine(std::string_view line, LevelReport& report, std::string& error);

}  // namespace quiver::sim
