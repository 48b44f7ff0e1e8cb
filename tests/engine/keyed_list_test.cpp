// A keyed list behaves as the sorted map it replaced: a remote key given twice keeps its last value,
// keys come back in key order whatever order they were set in (the unknown-key warnings are said in
// that order), and a key that only shares a beginning with another is not found for it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/KeyedList.h"

namespace quiver {
namespace {

TEST(KeyedListTest, BehavesAsASortedMapOfTexts) {
  KeyedList<std::string> list;
  EXPECT_EQ(list.Find("anything"), nullptr);
  for (const char* key : {"speed", "coins", "speed_max", "", "Speed", "coin"}) list.Set(key, std::string("first ") + key);
  EXPECT_EQ(list.Set("speed", "second"), "second");

  std::vector<std::string> keys;
  for (const auto& [key, value] : list) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"", "Speed", "coin", "coins", "speed", "speed_max"}));

  const struct {
    const char* Key;
    const char* Value;  // null: not found
  } cases[] = {{"speed", "second"}, {"speed_max", "first speed_max"}, {"coin", "first coin"}, {"", "first "},
               {"spee", nullptr},   {"speed_", nullptr},             {"coins ", nullptr},   {"SPEED", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Key);
    const std::string* found = static_cast<const KeyedList<std::string>&>(list).Find(c.Key);
    if (c.Value) {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(*found, c.Value);
    } else {
      EXPECT_EQ(found, nullptr);
    }
  }

  list.Clear();
  EXPECT_EQ(list.begin(), list.end());
  EXPECT_EQ(list.Find("speed"), nullptr);
}

}  // namespace
}  // namespace quiver
