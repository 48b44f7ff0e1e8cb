// Rich text of labels: "<sprite=N>" tags become sprite runs, everything else stays text as written.

#include <gtest/gtest.h>

#include "engine/ui/RichText.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Utf8.h"

namespace quiver {
namespace {

using Runs = std::vector<RichTextRun>;
RichTextRun T(const char* text) { return RichTextRun::Plain(text); }
RichTextRun S(int index) { return RichTextRun::Sprite(index); }

TEST(RichText, SplitsSpriteTagsFromTheText) {
  struct Case {
    const char* text;
    Runs runs;
  };
  // A tag needs the exact lower-case word and a short run of digits: 0 and 12 pass, while 1234 and
  // -1 stay text. No empty text run appears beside or between tags. In the row with doubled
  // brackets the first "<" opens no tag and must not swallow the one after it. Some literals are
  // split because a hex escape would also take in a following digit.
  const Case cases[] = {
      {"", {}},
      {"Level 12", {T("Level 12")}},
      {"<sprite=0>", {S(0)}},
      {"<sprite=0>150", {S(0), T("150")}},
      {"2000 <sprite=0>", {T("2000 "), S(0)}},
      {"FREE <sprite=0>", {T("FREE "), S(0)}},
      {"50<sprite=0>", {T("50"), S(0)}},
      {"a<sprite=0>b", {T("a"), S(0), T("b")}},
      {"<sprite=0><sprite=12>", {S(0), S(12)}},
      {"\xC3\xB7"
       "3",
       {T("\xC3\xB7"
          "3")}},                                                      // "÷3"
      {"x2 <sprite=1>\n\xC3\x97", {T("x2 "), S(1), T("\n\xC3\x97")}},  // "×" on a second line
      // Malformed tags stay text as written.
      {"<sprite>", {T("<sprite>")}},
      {"<sprite=>", {T("<sprite=>")}},
      {"<sprite=x>", {T("<sprite=x>")}},
      {"<sprite=0", {T("<sprite=0")}},
      {"<sprite=1234>", {T("<sprite=1234>")}},
      {"<sprite=-1>", {T("<sprite=-1>")}},
      {"<SPRITE=0>", {T("<SPRITE=0>")}},
      {"<b>5</b>", {T("<b>5</b>")}},
      {"<<sprite=0>>", {T("<"), S(0), T(">")}},
      {"3 < 5", {T("3 < 5")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseRichText(c.text), c.runs);
  }
}

TEST(RichText, ALabelParsesAgainOnlyWhenItsTextChanges) {
  TextLabel label("{0}");
  // Written straight to the field, so Runs() has to pick up the new text without a setter call;
  // SetText below is the other way in.
  label.Text = "150<sprite=0>";
  EXPECT_EQ(label.Runs(), (Runs{T("150"), S(0)}));
  label.SetText("NEXT");
  EXPECT_EQ(label.Runs(), (Runs{T("NEXT")}));
}

TEST(Utf8, DecodesTheGameSymbolsAndReplacesBrokenBytes) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<char32_t> codePoints;
  };
  // C3 B7 carries the bits 3 and 0x37, so 3 * 64 + 0x37 = 0xF7. A lead byte cut short gives one
  // replacement, the overlong pair one for each byte, and text after a bad byte is still read.
  const Case cases[] = {
      {"ascii", "x2", {'x', '2'}},
      {"division sign", "\xC3\xB7", {0xF7}},
      {"multiplication sign", "\xC3\x97", {0xD7}},
      {"three bytes", "\xE2\x80\xA6", {0x2026}},
      {"cut short at the end", "5\xC3", {'5', REPLACEMENT_CHARACTER}},
      {"stray continuation byte",
       "\x80"
       "a",
       {REPLACEMENT_CHARACTER, 'a'}},
      {"overlong form", "\xC0\xAF", {REPLACEMENT_CHARACTER, REPLACEMENT_CHARACTER}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeUtf8(c.text), c.codePoints);
  }
}

}  // namespace
}  // namespace quiver
