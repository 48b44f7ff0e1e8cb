#include "engine/json/JsonReader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace quiver {
namespace {

struct Boss {
  int32_t Hp = 10;
  std::string Name = "boss";
  void Read(JsonReader& reader) {
    reader.Field("Hp", Hp);
    reader.Field("Name", Name);
    if (Hp <= 0) reader.Fail("Hp", "must be positive");
  }
  bool operator==(const Boss&) const = default;
};

struct Settings {
  float Distance = 2.5f;
  Boss Leader;
  void Read(JsonReader& reader) {
    reader.Field("Distance", Distance);
    reader.Field("Leader", Leader);
  }
  bool operator==(const Settings&) const = default;
};

// A record with one member of every kind the reader supports.
struct Record {
  int32_t Giant = 1;
  float Speed = 1.5f;
  double Precise = 0.25;
  bool Enabled = false;
  std::string Label = "default";
  Settings Camera;
  std::vector<int32_t> Counts = {7};
  std::vector<Boss> Bosses;
  std::vector<std::vector<float>> Grid;
  void Read(JsonReader& reader) {
    reader.Field("Giant", Giant);
    reader.Field("Speed", Speed);
    reader.Field("Precise", Precise);
    reader.Field("Enabled", Enabled);
    reader.Field("Label", Label);
    reader.Field("Camera", Camera);
    reader.Field("Counts", Counts);
    reader.Field("Bosses", Bosses);
    reader.Field("Grid", Grid);
  }
  bool operator==(const Record&) const = default;
};

struct ReadCase {
  const char* name;
  const char* json;
  // Applied to a default record to give what the read must produce.
  void (*expect)(Record&);
};

class JsonReadsIntoRecords : public ::testing::TestWithParam<ReadCase> {};

TEST_P(JsonReadsIntoRecords, AsDescribed) {
  const ReadCase& c = GetParam();
  Record expected;
  c.expect(expected);
  Record read;
  const JsonResult result = ReadJson(c.json, read);
  ASSERT_TRUE(result.Ok()) << result.Error;
  EXPECT_EQ(read, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonReadsIntoRecords,
    ::testing::Values(
        ReadCase{"EmptyObjectKeepsEveryDefault", "{}", [](Record&) {}},
        ReadCase{"MembersInAnyOrder", R"({"Label":"x","Giant":5,"Enabled":true})",
                 [](Record& r) {
                   r.Label = "x";
                   r.Giant = 5;
                   r.Enabled = true;
                 }},
        ReadCase{"NamesMatchExactlySoOtherCaseIsIgnored", R"({"giant":5,"GIANT":6,"Giant ":7})", [](Record&) {}},
        ReadCase{"UnknownMembersAreIgnored", R"({"Extra":[1,2],"Giant":3})", [](Record& r) { r.Giant = 3; }},
        ReadCase{"IntegersAtThe32BitLimits", R"({"Giant":-2147483648,"Counts":[2147483647,0,-1]})",
                 [](Record& r) {
                   r.Giant = INT32_MIN;
                   r.Counts = {INT32_MAX, 0, -1};
                 }},
        ReadCase{"FloatsTakeIntegersAndExponents", R"({"Speed":3,"Precise":-1.5e-3})",
                 [](Record& r) {
                   r.Speed = 3.0f;
                   r.Precise = -1.5e-3;
                 }},
        ReadCase{"NestedRecordKeepsItsOwnDefaults", R"({"Camera":{"Leader":{"Name":"Ogre"}}})",
                 [](Record& r) { r.Camera.Leader.Name = "Ogre"; }},
        ReadCase{"ArrayElementsStartFromDefaults", R"({"Bosses":[{"Hp":3},{"Name":"b"}]})",
                 [](Record& r) {
                   r.Bosses = {Boss{3, "boss"}, Boss{10, "b"}};
                 }},
        ReadCase{"EmptyArrayReplacesTheDefaultList", R"({"Counts":[]})", [](Record& r) { r.Counts.clear(); }},
        ReadCase{"ArraysOfArrays", R"({"Grid":[[1,2.5],[]]})",
                 [](Record& r) {
                   r.Grid = {{1.0f, 2.5f}, {}};
                 }},
        ReadCase{"StringsAreUnescaped", R"({"Label":"a\"b\n\u00e9"})", [](Record& r) { r.Label = "a\"b\n\xc3\xa9"; }},
        ReadCase{"WhitespaceAroundTheDocument", " \n {\"Giant\" : 2 } \n", [](Record& r) { r.Giant = 2; }}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

struct ErrorCase {
  const char* name;
  const char* json;
  const char* error;  // the exact error text the caller sees
};

class JsonReportsErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(JsonReportsErrors, NamingTheMemberAndLeavingTheRecordUntouched) {
  const ErrorCase& c = GetParam();
  Record record;
  record.Giant = 99;  // a value the caller set before reading
  const JsonResult result = ReadJson(c.json, record);
  EXPECT_FALSE(result);
  EXPECT_EQ(result.Error, c.error);
  Record expected;
  expected.Giant = 99;
  EXPECT_EQ(record, expected) << "a failed read must not change the record";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonReportsErrors,
    ::testing::Values(
        ErrorCase{"StringForInt", R"({"Giant":"5"})",
                  R"(member "Giant": expected an integer that fits 32 bits, found a string "5")"},
        ErrorCase{"FractionForInt", R"({"Giant":5.0})",
                  R"(member "Giant": expected an integer that fits 32 bits, found a number 5.0)"},
        ErrorCase{"IntAbove32Bits", R"({"Giant":2147483648})",
                  R"(member "Giant": expected an integer that fits 32 bits, found an integer 2147483648)"},
        ErrorCase{"IntBelow32Bits", R"({"Giant":-2147483649})",
                  R"(member "Giant": expected an integer that fits 32 bits, found an integer -2147483649)"},
        ErrorCase{"NullIsNotAValue", R"({"Giant":null})",
                  R"(member "Giant": expected an integer that fits 32 bits, found null)"},
        ErrorCase{"FloatBeyondFloatRange", R"({"Speed":1e39})",
                  R"(member "Speed": expected a number that fits a float, found a number 1e+39)"},
        ErrorCase{"BoolForFloat", R"({"Speed":true})",
                  R"(member "Speed": expected a number that fits a float, found a boolean true)"},
        ErrorCase{"NumberForBool", R"({"Enabled":1})",
                  R"(member "Enabled": expected true or false, found an integer 1)"},
        ErrorCase{"NumberForString", R"({"Label":3})", R"(member "Label": expected a string, found an integer 3)"},
        ErrorCase{"ArrayForRecord", R"({"Camera":[]})", R"(member "Camera": expected an object, found an array)"},
        ErrorCase{"NestedMemberPath", R"({"Camera":{"Leader":{"Hp":"lots"}}})",
                  R"(member "Camera.Leader.Hp": expected an integer that fits 32 bits, found a string "lots")"},
        ErrorCase{"ArrayElementPath", R"({"Bosses":[{},{"Hp":1},{"Hp":[]}]})",
                  R"(member "Bosses[2].Hp": expected an integer that fits 32 bits, found an array)"},
        ErrorCase{"NestedArrayPath", R"({"Grid":[[1],[2,"x"]]})",
                  R"(member "Grid[1][1]": expected a number that fits a float, found a string "x")"},
        ErrorCase{"ObjectForArray", R"({"Counts":{}})", R"(member "Counts": expected an array, found an object)"},
        ErrorCase{"RecordsOwnCheck", R"({"Bosses":[{"Hp":0}]})", R"(member "Bosses[0].Hp": must be positive)"},
        ErrorCase{"FirstErrorWins", R"({"Giant":"a","Label":1})",
                  R"(member "Giant": expected an integer that fits 32 bits, found a string "a")"},
        ErrorCase{
            "LongValuesAreShortened", R"({"Giant":"a text far too long to show in one error message"})",
            R"(member "Giant": expected an integer that fits 32 bits, found a string "a text far too long to show in one erro...)"},
        ErrorCase{"ShorteningNeverSplitsACharacter",
                  "{\"Giant\":\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\u00e9\u00e9\"}",
                  "member \"Giant\": expected an integer that fits 32 bits, found a string "
                  "\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa..."},
        ErrorCase{"TopLevelArray", "[1,2]", "expected an object at the top, found an array"},
        ErrorCase{"TopLevelString", R"("hello")", R"(expected an object at the top, found a string "hello")"},
        ErrorCase{"MissingBrace", R"({"Giant":5)",
                  "invalid JSON: parse error at line 1, column 11: syntax error while parsing object - unexpected "
                  "end of input; expected '}'"},
        ErrorCase{"TrailingComma", "{\"Giant\":5,\n}",
                  "invalid JSON: parse error at line 2, column 1: syntax error while parsing object key - "
                  "unexpected '}'; expected string literal"},
        ErrorCase{"EmptyText", "",
                  "invalid JSON: parse error at line 1, column 1: syntax error while parsing value - "
                  "unexpected end of input; expected '[', '{', or a literal"},
        ErrorCase{"NumberBeyondADouble", "{\"Giant\": 1,\n \"Label\": 1e400}",
                  "invalid JSON: number overflow parsing '1e400' at line 2, column 15"},
        ErrorCase{"TrailingGarbage", R"({} x)",
                  "invalid JSON: parse error at line 1, column 4: syntax error while parsing value - invalid literal; "
                  "last read: '{} x'; expected end of input"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST(JsonReader, ReadsAnAlreadyParsedDocument) {
  const nlohmann::json document = {{"Giant", 4}, {"Camera", {{"Distance", 8.5}}}};
  Record record;
  ASSERT_TRUE(ReadJsonValue(document, record));
  EXPECT_EQ(record.Giant, 4);
  EXPECT_EQ(record.Camera.Distance, 8.5f);
}

TEST(JsonReader, InvalidUtf8InABuiltDocumentIsReportedNotThrown) {
  const nlohmann::json document = {{"Giant", std::string("\xff\xfe")}};
  Record record;
  const JsonResult result = ReadJsonValue(document, record);
  EXPECT_FALSE(result);
  EXPECT_NE(result.Error.find("member \"Giant\""), std::string::npos) << result.Error;
}

TEST(JsonReader, HasAndPathTellARecordWhereItIs) {
  struct Probe {
    std::string seenPath;
    bool hasHp = false;
    bool hasMissing = true;
    void Read(JsonReader& reader) {
      seenPath = reader.Path();
      hasHp = reader.Has("Hp");
      hasMissing = reader.Has("Missing");
    }
  };
  struct Outer {
    std::vector<Probe> Items;
    void Read(JsonReader& reader) { reader.Field("Items", Items); }
  };
  Outer outer;
  ASSERT_TRUE(ReadJson(R"({"Items":[{},{"Hp":1}]})", outer));
  ASSERT_EQ(outer.Items.size(), 2u);
  EXPECT_EQ(outer.Items[1].seenPath, "Items[1]");
  EXPECT_TRUE(outer.Items[1].hasHp);
  EXPECT_FALSE(outer.Items[0].hasHp);
  EXPECT_FALSE(outer.Items[1].hasMissing);
}

}  // namespace
}  // namespace quiver
