/*
 * Runs ParseQueryString over a table of queries and compares whole lists of pairs, so order,
 * repeated keys and empty values all count.
 */
#include "sdk/remote/QueryString.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace quiver::sdk {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(QueryString, ReadsPairsTheWayTheBrowserDoes) {
  struct Case {
    const char* query;
    Pairs expected;
  };
  // Pairs are split before they are decoded: in "k%3D=v%3d1" only the bare sign divides, giving
  // "k=" and "v=1". Malformed escapes stay as typed, and a "#" ends the query.
  const Case cases[] = {
      {"?a=1&b=x%20y", {{"a", "1"}, {"b", "x y"}}},
      {"a=1", {{"a", "1"}}},
      {"?b=x+y", {{"b", "x y"}}},
      {"?k%3D=v%3d1", {{"k=", "v=1"}}},
      {"?a=1=2", {{"a", "1=2"}}},
      {"?flag", {{"flag", ""}}},
      {"?a=&b=2", {{"a", ""}, {"b", "2"}}},
      {"?a=1&&b=2&", {{"a", "1"}, {"b", "2"}}},
      {"?a=1#b=2", {{"a", "1"}}},
      {"?a=%7B%22x%22%3A1%7D", {{"a", "{\"x\":1}"}}},
      {"?a=%C3%A9", {{"a", "\xC3\xA9"}}},
      {"?a=100%", {{"a", "100%"}}},
      {"?a=%G1%2", {{"a", "%G1%2"}}},
      {"?a=1&a=2", {{"a", "1"}, {"a", "2"}}},
      {"", {}},
      {"?", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseQueryString(c.query), c.expected) << "query \"" << c.query << "\"";
  }
}

}  // namespace
}  // namespace quiver::sdk
