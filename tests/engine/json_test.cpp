/*
 * Checks reading JSON text into C++ records, the wording of each kind of failure, and the writing
 * of doubles as text. Sample records hand their members to a JsonReader in their own Read methods,
 * and tables of cases run one text at a time through both ReadJson and ReadJsonInPlace, comparing
 * whole records or whole error texts. A text that breaks the grammar is reported by line and
 * column, a value of the wrong kind by its member path. Later tests build texts too long for a
 * table, sweep numbers from fixed seeds against the C library, and try ReadJsonMembers, Has and
 * Path.
 */
#include "engine/json/JsonReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace quiver {
namespace {

// The innermost record, with a rule of its own. The check on Hp comes after the fields are read,
// so it also sees the default: an object without Hp is checked as 10 and passes, while {"Hp":0}
// fails as "must be positive" under the full path, such as Bosses[0].Hp.
struct Boss {
  int32_t Hp = 10;
  std::string Name = "boss";
  void Read(JsonReader& reader) {
    reader.Field("Hp", Hp);
    reader.Field("Name", Name);
    // The name given here is only the last step of the path; the reader puts the enclosing members
    // in front of it.
    if (Hp <= 0) reader.Fail("Hp", "must be positive");
  }
  bool operator==(const Boss&) const = default;
};

// Holds a record inside a record, which gives the nested paths such as Camera.Leader.Hp.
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
  // The defaults here are part of what is tested: a member the text leaves out must keep them, so
  // most differ from what an empty value would be. Changing one changes the expected records,
  // since those start from a default Record too.
  int32_t Giant = 1;
  float Speed = 1.5f;
  double Precise = 0.25;
  bool Enabled = false;
  std::string Label = "default";
  Settings Camera;
  // Not empty on purpose of the comparison: reading [] must leave no elements, which could not be
  // told from an untouched list if the default were empty.
  std::vector<int32_t> Counts = {7};
  std::vector<Boss> Bosses;
  std::vector<std::vector<float>> Grid;
  // The names here must match the text exactly, including case. Giant comes before Label both here
  // and in the FirstErrorWins text, so its error is the one reported.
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
  // Compares member by member, through Camera and the lists, so a new member is covered by the
  // tests as soon as it is declared.
  bool operator==(const Record&) const = default;
};

// One text that must be read. The name becomes part of the test's name, so it must be unique
// within its table and use only letters, digits and underscores. The function pointer takes
// lambdas that capture nothing.
struct ReadCase {
  const char* name;
  const char* json;
  // Applied to a default record to give what the read must produce.
  void (*expect)(Record&);
};

// Holds no state. Two tables feed it, Cases and Grammar, and gtest keeps them apart by that
// prefix.
class JsonReadsIntoRecords : public ::testing::TestWithParam<ReadCase> {};

TEST_P(JsonReadsIntoRecords, AsDescribed) {
  const ReadCase& c = GetParam();
  // The expected record is a default one with the case's changes applied, so an unwanted change to
  // any other member fails the comparison as well.
  Record expected;
  c.expect(expected);
  Record read;
  const JsonResult result = ReadJson(c.json, read);
  ASSERT_TRUE(result.Ok()) << result.Error;
  EXPECT_EQ(read, expected);
  // A second default record, so nothing left by the first read can hide a member that the read in
  // place misses.
  Record inPlace;
  ASSERT_TRUE(ReadJsonInPlace(c.json, inPlace));
  EXPECT_EQ(inPlace, expected) << "reading in place reads the same";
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
                   // Both ends of the range must be accepted; the error table has the neighbours
                   // just outside, 2147483648 and -2147483649.
                   r.Giant = INT32_MIN;
                   r.Counts = {INT32_MAX, 0, -1};
                 }},
        ReadCase{"FloatsTakeIntegersAndExponents", R"({"Speed":3,"Precise":-1.5e-3})",
                 [](Record& r) {
                   // An integer is accepted for a float, but not the other way round: 5.0 for
                   // Giant is an error although its value is whole.
                   r.Speed = 3.0f;
                   r.Precise = -1.5e-3;
                 }},
        ReadCase{"NestedRecordKeepsItsOwnDefaults", R"({"Camera":{"Leader":{"Name":"Ogre"}}})",
                 [](Record& r) { r.Camera.Leader.Name = "Ogre"; }},
        ReadCase{"ArrayElementsStartFromDefaults", R"({"Bosses":[{"Hp":3},{"Name":"b"}]})",
                 [](Record& r) {
                   // Each element begins as a default Boss, not as a copy of the one before: the
                   // second has no Hp and gets 10, not the 3 of the first.
                   r.Bosses = {Boss{3, "boss"}, Boss{10, "b"}};
                 }},
        ReadCase{"EmptyArrayReplacesTheDefaultList", R"({"Counts":[]})", [](Record& r) { r.Counts.clear(); }},
        ReadCase{"ArraysOfArrays", R"({"Grid":[[1,2.5],[]]})",
                 [](Record& r) {
                   // The empty inner array stays as an empty row; it is not dropped.
                   r.Grid = {{1.0f, 2.5f}, {}};
                 }},
        ReadCase{"StringsAreUnescaped", R"({"Label":"a\"b\n\u00e9"})", [](Record& r) { r.Label = "a\"b\n\xc3\xa9"; }},
        ReadCase{"WhitespaceAroundTheDocument", " \n {\"Giant\" : 2 } \n", [](Record& r) { r.Giant = 2; }}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// One text that must fail. The error is compared whole, so rewording a message in the reader means
// changing the cases here too.
struct ErrorCase {
  const char* name;
  const char* json;
  const char* error;  // the exact error text the caller sees
};

class JsonReportsErrors : public ::testing::TestWithParam<ErrorCase> {};

// Reads into a record that already holds a caller's value, then checks that the failure is
// reported and the record is as it was. For reading in place only the error is compared: these
// cases say nothing about what that record holds after a failure.
TEST_P(JsonReportsErrors, NamingTheMemberAndLeavingTheRecordUntouched) {
  const ErrorCase& c = GetParam();
  Record record;
  // 99 is neither the default 1 nor a value in the tables, so a record reset to its defaults would
  // be noticed as well as one half read.
  record.Giant = 99;  // a value the caller set before reading
  const JsonResult result = ReadJson(c.json, record);
  EXPECT_FALSE(result);
  EXPECT_EQ(result.Error, c.error);
  Record expected;
  expected.Giant = 99;
  EXPECT_EQ(record, expected) << "a failed read must not change the record";
  Record inPlace;
  EXPECT_EQ(ReadJsonInPlace(c.json, inPlace).Error, c.error) << "reading in place fails the same way";
}

// Columns count from 1, and a text that stops too early is reported one past its end: {"Giant":5
// has 10 characters, so column 11. A found value is cut after 40 bytes, its opening quote
// included, and then gets "..." without a closing quote; a two-byte character that would cross
// that limit is left out whole. The grammar is checked before the members' types, so 1e400 for
// Label is reported as a number too large, not as a number where a string belongs.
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
                  "invalid JSON: parse error at line 1, column 11: expected ',' or '}' after an object member"},
        ErrorCase{"TrailingComma", "{\"Giant\":5,\n}",
                  "invalid JSON: parse error at line 2, column 1: expected a member's name in quotes"},
        ErrorCase{"EmptyText", "", "invalid JSON: parse error at line 1, column 1: the text holds no value"},
        ErrorCase{"NumberBeyondADouble", "{\"Giant\": 1,\n \"Label\": 1e400}",
                  "invalid JSON: parse error at line 2, column 11: a number too large for a double"},
        ErrorCase{"TrailingGarbage", R"({} x)",
                  "invalid JSON: parse error at line 1, column 4: more follows the document's value"},
        ErrorCase{"InvalidUtf8InAString", "{\"Giant\":\"\xff\xfe\"}",
                  "invalid JSON: parse error at line 1, column 11: a string is not valid UTF-8"},
        ErrorCase{"UnescapedControlCharacter", "{\"Label\":\"a\nb\"}",
                  "invalid JSON: parse error at line 1, column 12: an invalid escape or an unescaped control character "
                  "in a string"},
        ErrorCase{"LoneSurrogateEscape", R"({"Label":"\ud800"})",
                  "invalid JSON: parse error at line 1, column 11: a \\u surrogate in a string is not one of a pair"},
        ErrorCase{"LoneSecondHalfOfASurrogate", R"({"Label":"\udc00"})",
                  "invalid JSON: parse error at line 1, column 18: a \\u surrogate in a string is not one of a pair"},
        ErrorCase{"LoneSecondHalfInAName", R"({"\udfff":1})",
                  "invalid JSON: parse error at line 1, column 10: a \\u surrogate in a string is not one of a pair"},
        ErrorCase{"ControlCharactersAreShownEscaped", "{\"Giant\":\"a\\u0001\\t\\\"\"}",
                  R"(member "Giant": expected an integer that fits 32 bits, found a string "a\u0001\t\"")"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// The grammar at its edges: what the parser takes, and what it refuses with the fault's place.
INSTANTIATE_TEST_SUITE_P(
    Grammar, JsonReadsIntoRecords,
    ::testing::Values(
        ReadCase{"EveryOneLetterEscape", R"({"Label":"\"\\\/\b\f\n\r\t"})",
                 [](Record& r) { r.Label = "\"\\/\b\f\n\r\t"; }},
        ReadCase{"HexEscapesInEitherCase", R"({"Label":"\u00C9\u00e9\u20AC"})",
                 [](Record& r) { r.Label = "\xc3\x89\xc3\xa9\xe2\x82\xac"; }},
        ReadCase{"SurrogatePairIsOneCharacter", R"({"Label":"\ud83d\ude00!"})",
                 [](Record& r) { r.Label = "\xf0\x9f\x98\x80!"; }},
        ReadCase{"EscapedZeroStaysInTheString", R"({"Label":"a\u0000b"})",
                 [](Record& r) { r.Label = std::string("a\0b", 3); }},
        ReadCase{"RawUtf8OfEveryLength",
                 "{\"Label\":\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xed\x9f\xbf\xf4\x8f\xbf\xbf\"}",
                 [](Record& r) { r.Label = "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xed\x9f\xbf\xf4\x8f\xbf\xbf"; }},
        ReadCase{"ByteOrderMarkIsSkipped", "\xef\xbb\xbf{\"Giant\":2}", [](Record& r) { r.Giant = 2; }},
        ReadCase{"MinusZeroIsAnInteger", R"({"Giant":-0,"Counts":[0,-0]})",
                 [](Record& r) {
                   // The integer zero has no sign, so -0 simply gives 0; a double does keep the
                   // sign, as the sweep of numbers below checks.
                   r.Giant = 0;
                   r.Counts = {0, 0};
                 }},
        ReadCase{"ExponentsInEveryForm", R"({"Speed":1E+2,"Precise":25e-1,"Grid":[[0e308,1e0,0.0e-999]]})",
                 [](Record& r) {
                   // A zero may carry an exponent as large as 308 or as small as -999 and still
                   // read as 0. With 311 it is refused, as a case in the next table shows.
                   r.Speed = 100.0f;
                   r.Precise = 2.5;
                   r.Grid = {{0.0f, 1.0f, 0.0f}};
                 }},
        ReadCase{"IntegersBeyond64BitsAreNumbers", R"({"Precise":18446744073709551616})",
                 [](Record& r) { r.Precise = 18446744073709551616.0; }},
        ReadCase{"BlanksBetweenEveryToken", "\t{ \"Counts\" :\r\n[ 1 , 2 ] , \"Label\" : \"x\" }\r\n",
                 [](Record& r) {
                   r.Counts = {1, 2};
                   r.Label = "x";
                 }}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// Both positions are turned into text with #, and the pieces join into one literal when compiled.
// So line and column must be written as plain numbers and why as a string literal, not as
// variables.
#define PARSE_FAULT(line, column, why) "invalid JSON: parse error at line " #line ", column " #column ": " why

// The column tells where the parser stopped. A wrong literal is reported at the character that
// does not fit (the brace after tru, column 15), a number too large at its first character. A lone
// first half of a surrogate pair is placed at its escape, but a lone second half only after the
// string's closing quote, so another fault in the same string is reported before it. A leading
// zero ends the number, so 01 fails at the 1 for want of a comma. 18446744073709551615 is still
// shown as an integer; one more turns it into a double.
INSTANTIATE_TEST_SUITE_P(
    Grammar, JsonReportsErrors,
    ::testing::Values(
        ErrorCase{"OnlyBlanks", " \n\t ", PARSE_FAULT(2, 3, "the text holds no value")},
        ErrorCase{"ClosingBracketFirst", "]", PARSE_FAULT(1, 1, "the text holds no value")},
        ErrorCase{"Word", "{\"Giant\":yes}",
                  PARSE_FAULT(1, 10, "not a value (an object, array, string, number, true, false or null)")},
        ErrorCase{"CutLiteral", "{\"Enabled\":tru}",
                  PARSE_FAULT(1, 15, "not a value (an object, array, string, number, true, false or null)")},
        ErrorCase{"LoneMinus", "{\"Giant\":-}",
                  PARSE_FAULT(1, 11, "not a value (an object, array, string, number, true, false or null)")},
        ErrorCase{"PlusSign", "{\"Giant\":+1}",
                  PARSE_FAULT(1, 10, "not a value (an object, array, string, number, true, false or null)")},
        ErrorCase{"NoValueAfterColon", "{\"Giant\":}",
                  PARSE_FAULT(1, 10, "not a value (an object, array, string, number, true, false or null)")},
        ErrorCase{"ArrayTrailingComma", "{\"Counts\":[1,]}",
                  PARSE_FAULT(1, 14, "not a value (an object, array, string, number, true, false or null)")},
        ErrorCase{"ArrayClosedByBrace", "{\"Counts\":[}",
                  PARSE_FAULT(1, 12, "not a value (an object, array, string, number, true, false or null)")},
        ErrorCase{"ArrayWithoutComma", "{\"Counts\":[1 2]}",
                  PARSE_FAULT(1, 14, "expected ',' or ']' after an array element")},
        ErrorCase{"LeadingZero", "{\"Giant\":01}", PARSE_FAULT(1, 11, "expected ',' or '}' after an object member")},
        ErrorCase{"NameWithoutQuotes", "{Giant:1}", PARSE_FAULT(1, 2, "expected a member's name in quotes")},
        ErrorCase{"CommaFirst", "{,}", PARSE_FAULT(1, 2, "expected a member's name in quotes")},
        ErrorCase{"NoColon", "{\"Giant\" 1}", PARSE_FAULT(1, 10, "expected ':' after a member's name")},
        ErrorCase{"NoFractionDigits", "{\"Speed\":1.}", PARSE_FAULT(1, 12, "expected digits after a number's '.'")},
        ErrorCase{"NoExponentDigits", "{\"Speed\":1e+}", PARSE_FAULT(1, 13, "expected digits in a number's exponent")},
        ErrorCase{"ZeroWithAnExponentBeyondADouble", "{\"Speed\":0.0e311}",
                  PARSE_FAULT(1, 10, "a number too large for a double")},
        ErrorCase{"NegativeBeyondADouble", "{\"Speed\":[-2e308]}",
                  PARSE_FAULT(1, 11, "a number too large for a double")},
        ErrorCase{"EndsInsideAString", "{\"Label\":\"abc",
                  PARSE_FAULT(1, 14, "a string has no closing quotation mark")},
        ErrorCase{"UnknownEscape", "{\"Label\":\"ab\\x\"}",
                  PARSE_FAULT(1, 13, "an invalid escape or an unescaped control character in a string")},
        ErrorCase{"ShortHexEscape", "{\"Label\":\"ab\\u12\"}",
                  PARSE_FAULT(1, 13, "expected four hex digits after \\u in a string")},
        ErrorCase{"FirstHalfBeforeAnotherCharacter", "{\"Label\":\"\\ud800\\u0041\"}",
                  PARSE_FAULT(1, 11, "a \\u surrogate in a string is not one of a pair")},
        ErrorCase{"FirstHalfBeforeText", "{\"Label\":\"\\ud800ab\"}",
                  PARSE_FAULT(1, 11, "a \\u surrogate in a string is not one of a pair")},
        ErrorCase{"OtherFaultBeforeALoneSecondHalf", "{\"Label\":\"\\udc00\x01\"}",
                  PARSE_FAULT(1, 17, "an invalid escape or an unescaped control character in a string")},
        ErrorCase{"RawSurrogateBytes", "{\"Label\":\"a\xed\xa0\x80\"}",
                  PARSE_FAULT(1, 12, "a string is not valid UTF-8")},
        ErrorCase{"OverlongTwoBytes", "{\"Label\":\"\xc0\xaf\"}", PARSE_FAULT(1, 11, "a string is not valid UTF-8")},
        ErrorCase{"OverlongThreeBytes", "{\"Label\":\"\xe0\x9f\xbf\"}",
                  PARSE_FAULT(1, 11, "a string is not valid UTF-8")},
        ErrorCase{"BeyondTheLastCharacter", "{\"Label\":\"\xf4\x90\x80\x80\"}",
                  PARSE_FAULT(1, 11, "a string is not valid UTF-8")},
        ErrorCase{"CutCharacter", "{\"Label\":\"\xe2\x82\"}", PARSE_FAULT(1, 11, "a string is not valid UTF-8")},
        ErrorCase{"FaultInAName", "{\"Gi\xffnt\":1}", PARSE_FAULT(1, 5, "a string is not valid UTF-8")},
        ErrorCase{"LineAndColumnCountFromTheLastNewline", "{\n  \"Giant\": 1,\n  \"Label\": x\n}",
                  PARSE_FAULT(3, 12, "not a value (an object, array, string, number, true, false or null)")},
        ErrorCase{"SecondDocument", "{}{}", PARSE_FAULT(1, 3, "more follows the document's value")},
        ErrorCase{"UnsignedIntegerShownWhole", R"({"Giant":18446744073709551615})",
                  R"(member "Giant": expected an integer that fits 32 bits, found an integer 18446744073709551615)"},
        ErrorCase{"IntegerBeyond64BitsShownAsANumber", R"({"Giant":18446744073709551616})",
                  R"(member "Giant": expected an integer that fits 32 bits, found a number 1.8446744073709552e+19)"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

#undef PARSE_FAULT

// Texts a literal in the source cannot hold: nesting far deeper than any stack would take, numbers
// of hundreds of digits, a zero byte.
TEST(JsonReader, TextsOfEveryDepthAndLength) {
  // Reads into a fresh record on each call and returns just the error, which is empty when the
  // read succeeds.
  const auto error = [](const std::string& text) {
    Record record;
    return ReadJson(text, record).Error;
  };
  // 100000 arrays, each inside the last, and properly closed. The grammar accepts this, so the
  // complaint must be about the type at the top; a parser calling itself once per level could run
  // out of stack here.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_EQ(error(deep), "expected an object at the top, found an array");
  // Grid has two levels of lists, so the third bracket stands where a float belongs, and the path
  // stops there at Grid[0][0].
  EXPECT_EQ(error("{\"Grid\":" + deep + "}"),
            R"(member "Grid[0][0]": expected a number that fits a float, found an array)");
  // Never closed, so the parser goes through all the brackets and reports the place after the last
  // one.
  EXPECT_EQ(error(std::string(100000, '[')),
            "invalid JSON: parse error at line 1, column 100001: not a value (an object, array, string, number, true, "
            "false or null)");
  // Depth plays no part here: after the first brace a name must follow, and the second brace
  // already breaks that.
  EXPECT_EQ(error(std::string(50000, '{')),
            "invalid JSON: parse error at line 1, column 2: expected a member's name in quotes");

  // A whole part of 310 digits is too large whatever exponent follows; one of 309 from 1 is read.
  const std::string digits308 = "1" + std::string(307, '0');
  // 308 digits and two more zeros make 1e309. The exponent would bring that down to 1e9, but the
  // whole part is refused before it can.
  EXPECT_EQ(error("{\"Precise\":" + digits308 + "00e-300}"),
            "invalid JSON: parse error at line 1, column 12: a number too large for a double");
  Record read;
  // One zero fewer makes 309 digits, or 1e308, which still fits a double; with e-300 it gives 1e8.
  ASSERT_TRUE(ReadJson("{\"Precise\":" + digits308 + "0e-300}", read));
  EXPECT_EQ(read.Precise, 1e8);
  // The 1 is the 401st decimal, so the digits alone mean 1e-401, too small for a double. The
  // exponent must be combined with that place before rounding: -401 + 700 = 299.
  ASSERT_TRUE(ReadJson("{\"Precise\":0." + std::string(400, '0') + "1e700}", read));
  EXPECT_EQ(read.Precise, 1e299);

  // A zero byte ends the text: what follows it is never read.
  EXPECT_EQ(error(std::string("{}\0{", 4)), "");
  // The explicit length keeps the zero byte and what follows it in the string. The text ends at
  // column 12, inside the quotes, so the quote after it does not count.
  EXPECT_EQ(error(std::string("{\"Label\":\"a\0\"}", 14)),
            "invalid JSON: parse error at line 1, column 12: a string has no closing quotation mark");
  EXPECT_EQ(error(std::string("\0", 1)), "invalid JSON: parse error at line 1, column 1: the text holds no value");
}

TEST(JsonReader, ANameGivenTwiceTakesItsLastValue) {
  Record record;
  // The first Camera is a valid object as well, so this covers a repeated record and not just a
  // repeated number.
  ASSERT_TRUE(ReadJson(R"({"Giant":4,"Camera":{"Distance":1},"Giant":6,"Camera":{"Distance":8.5}})", record));
  EXPECT_EQ(record.Giant, 6);
  EXPECT_EQ(record.Camera.Distance, 8.5f);
}

// Numbers read exactly as the C library reads decimal text (correctly rounded), floats through the
// double as before: hard cases by hand, then a seeded sweep of digit strings of every length.
TEST(JsonReader, NumbersReadAsTheCLibraryReadsThem) {
  // Each text is given to only one of the two members; the other keeps its zero.
  struct Numbers {
    double D = 0.0;
    float F = 0.0f;
    void Read(JsonReader& reader) {
      reader.Field("d", D);
      reader.Field("f", F);
    }
  };
  // Many of these lie at or near the middle between two doubles, or at the ends of the range. For
  // instance 9007199254740993 is 2^53 + 1, which no double holds, and rounds to the even neighbour
  // 9007199254740992.
  std::vector<std::string> texts = {
      "0.1", "0.3", "2.2250738585072011e-308", "2.2250738585072014e-308", "4.9406564584124654e-324",
      "1.7976931348623157e308", "9007199254740993", "9007199254740992.5", "18446744073709551616",
      "-9223372036854775809", "1e-400", "0.000000000000000000000000000000000000000001", "123456789012345678901234567890e-5",
      "8.589973e9", "1.00000005960464477539062", "3.4028235677973366e38", "1e23", "8.41e21", "5e-324", "-0.0",
      "2.4703282292062327e-324", "1.4012984643248170e-45", "0.5000000000000000000000000000000000000001",
      "7.2057594037927933e16", "123.456e-78", "1234567890123456789012345678901234567890"};
  // Fixed, so each run tries the same texts and a failure can be repeated.
  uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    // The lowest bits of such a generator repeat after a few steps, the last one every second
    // step. Dropping eight of them keeps choices like next() % 4 from following a short pattern.
    return seed >> 8;
  };
  for (int i = 0; i < 4000; ++i) {
    std::string text = (next() % 4 == 0) ? "-" : "";
    const int digits = 1 + static_cast<int>(next() % 30);
    // The first digit is 1 to 9, since JSON allows no leading zero before further digits.
    text += static_cast<char>('1' + next() % 9);
    for (int d = 1; d < digits; ++d) text += static_cast<char>('0' + next() % 10);
    // Counted back from the end by 0 to digits - 1, the point always has at least one digit before
    // it, also after a minus sign.
    if (next() % 2 == 0) text.insert(text.size() - static_cast<size_t>(next() % static_cast<uint32_t>(digits)), ".");
    // The point may have landed at the very end, and JSON wants a digit after it: "12." becomes
    // "12.5".
    if (text.back() == '.') text += '5';
    // Exponents run from -320 to 279. With up to 30 digits in front this reaches numbers too small
    // for a normal double as well as some too large for any.
    if (next() % 2 == 0) text += "e" + std::to_string(static_cast<int>(next() % 600) - 320);
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    const double expected = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(expected)) continue;  // beyond a double: an error, shown elsewhere
    Numbers numbers;
    const JsonResult result = ReadJson("{\"d\":" + text + "}", numbers);
    ASSERT_TRUE(result) << text << ": " << result.Error;
    // The comparison below takes -0.0 and 0.0 as equal, so the sign needs a check of its own.
    EXPECT_EQ(std::signbit(numbers.D), std::signbit(expected)) << text;
    EXPECT_EQ(numbers.D, expected) << text;
    // The limit is the largest finite float. Texts beyond it are left to the double member, since
    // a float member may refuse them with an error.
    if (std::fabs(expected) <= 3.4028234663852886e38) {
      Numbers asFloat;
      ASSERT_TRUE(ReadJson("{\"f\":" + text + "}", asFloat)) << text;
      EXPECT_EQ(asFloat.F, static_cast<float>(expected)) << text;
    }
  }
}

// Numbers are shown as JSON writes them, in errors and in the remote configuration's values.
TEST(JsonReader, NumbersAreWrittenInTheFewestDigits) {
  // A plain form is used from 0.0001 up to just below 1e15, and an exponent outside that:
  // 999999999999999.0 stays plain, 1e15 becomes 1e+15. Whole numbers in the plain form end in .0,
  // which marks them as numbers and not integers; the exponent form adds none and writes its sign
  // and at least two digits.
  const std::vector<std::pair<double, const char*>> cases = {
      {0.0, "0.0"},         {-0.0, "-0.0"},        {1.0, "1.0"},           {5.0, "5.0"},
      {0.1, "0.1"},         {-1.5, "-1.5"},        {100.0, "100.0"},       {1e15, "1e+15"},  {999999999999999.0, "999999999999999.0"},
      {1e16, "1e+16"},      {1.5e20, "1.5e+20"},   {123456.789, "123456.789"}, {0.001, "0.001"},
      {0.0001, "0.0001"},   {0.00001, "1e-05"},    {1.25e-7, "1.25e-07"},  {1e100, "1e+100"},
      {1.7976931348623157e308, "1.7976931348623157e+308"}, {5e-324, "5e-324"}, {0.3, "0.3"},
      {2.0 / 3.0, "0.6666666666666666"}, {9007199254740993.0, "9.007199254740992e+15"}, {1e39, "1e+39"},
      {0.1 + 0.2, "0.30000000000000004"}, {123456789012345.0, "123456789012345.0"}, {1234567890123456.0, "1.234567890123456e+15"},
      {99999.99999999999, "99999.99999999999"}, {0.00012345, "0.00012345"}, {9.9999e-5, "9.9999e-05"},
      {2.5e-310, "2.5e-310"}, {-1.0e-3, "-0.001"}, {4.35, "4.35"}, {1e-100, "1e-100"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(JsonNumberText(value), text) << value;
}

// Any double, of any size, is written in digits that read back as that same double and in no more
// of them than that takes.
TEST(JsonReader, NumbersWrittenReadBackAsTheSameDouble) {
  uint64_t seed = 15;
  for (int i = 0; i < 3000; ++i) {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    double value = 0.0;
    // Takes the 64 bits as a double as they are, which gives all sizes and both signs, and now and
    // then an infinity or a NaN, skipped below.
    std::memcpy(&value, &seed, sizeof value);
    // Random bits nearly always need about 17 digits, so every second value is a short decimal
    // instead: a whole number below 2^24 divided by a power of ten from 0 to 11.
    if (i % 2 == 1) value = static_cast<double>(seed >> 40) / std::pow(10.0, static_cast<double>(seed % 12));
    if (!std::isfinite(value)) continue;
    const std::string text = JsonNumberText(value);
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
    // Reduces the text to its significant digits: the exponent, sign, leading zeros and point go.
    // In the plain form the zeros at the end only fill places, so "100.0" comes down to "1".
    std::string digits = text.substr(0, text.find('e'));
    digits.erase(0, digits.find_first_not_of("-0."));
    std::erase(digits, '.');
    if (text.find('e') == std::string::npos) digits.erase(digits.find_last_not_of('0') + 1);
    // One digit cannot be made shorter, and a zero leaves none at all. This also keeps the
    // precision below from becoming negative.
    if (digits.size() < 2) continue;
    char shorter[40];
    // %e writes one digit more than its precision, so size - 2 asks for one digit fewer than the
    // text has. For 1.25, three digits, the precision is 1 and the result is 1.2e+00, which must
    // not read back as 1.25.
    std::snprintf(shorter, sizeof shorter, "%.*e", static_cast<int>(digits.size()) - 2, value);
    EXPECT_NE(std::strtod(shorter, nullptr), value) << text << " could be " << shorter;
  }
}

TEST(JsonReader, MembersOfAnyNameAreHandedOverByName) {
  // Filled with the kind of the document's outermost value, whatever that is.
  std::string top;
  std::map<std::string, std::pair<std::string, std::string>> seen;
  std::vector<std::string> order;
  // The text starts with b and gives a twice, to show that names arrive sorted and a repeated name
  // arrives once, with its last value.
  ASSERT_TRUE(ReadJsonMembers(R"({"b":"text","a":12,"c":1.50,"d":true,"e":null,"f":[1],"g":{},"a":-3})", top,
                              [&](const JsonMember& m) {
                                // The order is kept apart from the map, which sorts its keys
                                // itself and would hide both a wrong order and a second call for
                                // the same name.
                                order.emplace_back(m.Name);
                                seen[std::string(m.Name)] = {std::string(m.Kind), m.Value};
                              }));
  EXPECT_EQ(top, "object");
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g"}));
  EXPECT_EQ(seen["a"], (std::pair<std::string, std::string>{"number", "-3"}));
  EXPECT_EQ(seen["b"], (std::pair<std::string, std::string>{"string", "text"}));
  // The value is the number written anew, not the characters of the text: 1.50 arrives as 1.5.
  EXPECT_EQ(seen["c"], (std::pair<std::string, std::string>{"number", "1.5"}));
  EXPECT_EQ(seen["d"], (std::pair<std::string, std::string>{"boolean", "true"}));
  // For null, arrays and objects only the kind is checked, so the tests settle nothing about their
  // Value.
  EXPECT_EQ(seen["e"].first, "null");
  EXPECT_EQ(seen["f"].first, "array");
  EXPECT_EQ(seen["g"].first, "object");

  for (const auto& [text, kind] : std::vector<std::pair<const char*, const char*>>{
           {"[1]", "array"}, {"\"x\"", "string"}, {"3", "number"}, {"false", "boolean"}, {"null", "null"}}) {
    // Emptied each time, so a kind left from the previous round cannot pass for this one.
    top.clear();
    // A document that is no object still counts as read: the call succeeds, names the kind in top
    // and hands over no member.
    EXPECT_TRUE(ReadJsonMembers(text, top, [](const JsonMember&) { FAIL() << "only an object has members"; }));
    EXPECT_EQ(top, kind) << text;
  }
  EXPECT_FALSE(ReadJsonMembers("{\"a\":", top, [](const JsonMember&) {}));
}

TEST(JsonReader, HasAndPathTellARecordWhereItIs) {
  // Stores what the reader says during Read, since the path and the members it can see belong to
  // the object being read at that moment. The two flags start opposite to what the second item
  // must give, so a Read that never ran would be noticed.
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
  // Positions count from 0, so the second item is Items[1].
  EXPECT_EQ(outer.Items[1].seenPath, "Items[1]");
  EXPECT_TRUE(outer.Items[1].hasHp);
  // Has looks only at the item's own object: the first item is empty, and the Hp of the second
  // does not count for it.
  EXPECT_FALSE(outer.Items[0].hasHp);
  EXPECT_FALSE(outer.Items[1].hasMissing);
}

}  // namespace
}  // namespace quiver
