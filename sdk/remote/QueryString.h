#pragma once
// Reads a web page's URL query ("?EndOfLevelType=2&GameSpeed=9.5") into key and value pairs, the
// way the browser's own query reader does: an optional leading "?", pairs split at "&", key and value
// split at the first "=", "+" read as a space and "%XY" as the byte with that hexadecimal code.
// A malformed escape ("%G1", a lone "%") is kept as written; a pair with no "=" has an empty value;
// empty pairs ("a=1&&b=2") are skipped; anything from a "#" on is the fragment and is ignored.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quiver::sdk {

[[nodiscard]] std::string PercentDecode(std::string_view text);
[[nodiscard]] std::vector<std::pair<std::string, std::string>> ParseQueryString(std::string_view query);

}  // namespace quiver::sdk
