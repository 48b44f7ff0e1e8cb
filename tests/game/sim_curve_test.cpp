// --validate's table and --plot's picture, from made-up rides: what a level designer reads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/sim/LevelCheck.h"
#include "tools/sim/LevelCheckPlot.h"
#include "tools/sim/LevelCheckTable.h"

namespace quiver::sim {
namespace {

// Made-up rides from this helper fill three levels, one won, one missing and one lost, which go
// through LevelTable and LevelCurveSvg without a game being played. The table is compared row by
// row as exact text. The picture is searched for its marks with Count and checked by
// WellFormedError, a small tag matcher that is itself tested on broken pictures, since the plot
// test is worth no more than that check.
LevelReport Ride(const char* outcome, double seconds = 30.0, std::optional<int32_t> arrows = std::nullopt,
                 const char* reason = "") {
  LevelReport r;
  r.Outcome = outcome;
  r.GameSeconds = seconds;
  r.ArrowsAtFinish = arrows;
  r.Reason = reason;
  return r;
}

// Level 1 won by the planner, level 2 missing, level 3 lost by the planner short of the finish.
std::vector<LevelRides> ThreeLevels() {
  std::vector<LevelRides> levels(3);
  levels[0].Level = 1;
  // The row shows two decimals, so 27.349 comes out as 27.35.
  levels[0].Planner = Ride(Outcome::WON, 27.349, 200);
  levels[0].Straight = Ride(Outcome::LOST);
  levels[0].Greedy = Ride(Outcome::WON);
  for (int32_t i = 0; i < 20; ++i) levels[0].Random.push_back(Ride(i < 17 ? Outcome::WON : Outcome::LOST));
  levels[1].Level = 2;
  // Level 2 gets a problem and no rides, so its row has to give the problem in place of the ride
  // columns.
  levels[1].Problems = {"it is missing from levels"};
  levels[2].Level = 3;
  // With no arrow count the row shows a dash instead of 0, and the picture draws no arrow bar for
  // this level.
  levels[2].Planner = Ride(Outcome::LOST, 12.5, std::nullopt, "out_of_arrows");
  // The reason holds the characters that would break an SVG when copied raw; the plot test looks
  // for their escaped form.
  levels[2].Straight = Ride(Outcome::NOT_FINISHED, 0.0, std::nullopt,
                            "the ride crashed (signal 11, SIGSEGV); its log ends: <x> & \"y\"");
  levels[2].Greedy = Ride(Outcome::LOST);
  for (int32_t i = 0; i < 20; ++i) levels[2].Random.push_back(Ride(Outcome::LOST));
  return levels;
}

TEST(SimCurveTable, OneRowALevelWithThePlannersRideTheOutcomesAndTheRandomShare) {
  // Rows are compared with their padding, so a changed column width fails here too.
  const std::vector<std::string> rows = LevelTable(ThreeLevels());
  const std::vector<std::string> expected = {
      "level      planner       seconds  arrows  straight      greedy        random wins",
      "Level_1    won             27.35     200  lost          won           17/20  0.85",
      "Level_2    missing or broken: it is missing from levels",
      "Level_3    lost            12.50       -  not_finished  lost          0/20  0.00",
  };
  EXPECT_EQ(rows, expected);
}

// Every element opened is closed, in order; comments and self-closing elements stand alone; no
// stray '<' or '&' in text. Enough to know a browser shows the picture rather than an error.
std::string WellFormedError(const std::string& svg) {
  // The names of the elements still open, innermost last. The function returns the first error it
  // meets, or an empty string for a well-formed picture.
  std::vector<std::string> open;
  for (size_t i = 0; i < svg.size(); ++i) {
    if (svg[i] == '&') {
      const size_t semi = svg.find(';', i);
      const std::string entity = semi == std::string::npos ? "" : svg.substr(i, semi - i + 1);
      // Just these four entities pass; others, numeric ones included, count as an error. With no
      // semicolon ahead the entity is empty and matches none of them.
      if (entity != "&amp;" && entity != "&lt;" && entity != "&gt;" && entity != "&quot;")
        return "a bare & at " + std::to_string(i);
      continue;
    }
    if (svg[i] != '<') continue;
    // Comments come before tags because they may hold '<' and '>' of their own. end + 2 is the
    // last character of the closing mark, and the loop's ++i then steps past it.
    if (svg.compare(i, 4, "<!--") == 0) {
      const size_t end = svg.find("-->", i);
      if (end == std::string::npos) return "an unclosed comment";
      i = end + 2;
      continue;
    }
    const size_t end = svg.find('>', i);
    if (end == std::string::npos) return "an unclosed tag at " + std::to_string(i);
    const std::string tag = svg.substr(i + 1, end - i - 1);
    if (tag.empty()) return "an empty tag at " + std::to_string(i);
    if (tag.find('<') != std::string::npos) return "a '<' inside a tag at " + std::to_string(i);
    if (tag.front() == '/') {
      // A closing tag must name the innermost open element. In <svg><g></svg> the stack ends with
      // g, so </svg> is refused.
      if (open.empty() || open.back() != tag.substr(1)) return "</" + tag.substr(1) + "> closes nothing open";
      open.pop_back();
    } else if (tag.back() != '/') {
      // The name ends at the first space. A tag without attributes has none, and substr with npos
      // then takes it whole.
      open.push_back(tag.substr(0, tag.find(' ')));
    }
    i = end;
  }
  return open.empty() ? "" : "<" + open.back() + "> is never closed";
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(SimCurvePlot, ThePictureIsWellFormedSvgWithOneMarkPerRide) {
  const std::string svg = LevelCurveSvg(ThreeLevels());
  // rfind from position 0 can match nowhere but at the start, so this asks whether the text begins
  // with the prefix.
  EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
  EXPECT_EQ(WellFormedError(svg), "");
  EXPECT_EQ(Count(svg, "class=\"seconds\""), 1u) << "a point for each level the planner won";
  EXPECT_EQ(Count(svg, "class=\"arrows\""), 1u) << "a bar for each level the planner brought arrows to the finish";
  // Levels 1 and 3 were played. Level 3 won 0 of its 20 random rides and still has its bar, so a
  // share of zero differs from a missing level.
  EXPECT_EQ(Count(svg, "class=\"share\""), 2u) << "a share bar for each level played";
  EXPECT_EQ(Count(svg, "class=\"missing\""), 1u);
  EXPECT_NE(svg.find("&lt;x&gt; &amp; &quot;y&quot;"), std::string::npos) << "a reason is shown escaped";
  for (const char* label :
       {"game seconds", "arrows at the finish", "share won", "straight", "greedy", "level", "no result"}) {
    // The brackets around the label make it the full text of an element, so a longer text that
    // contains the word does not count.
    EXPECT_NE(svg.find(">" + std::string(label) + "<"), std::string::npos) << label;
  }
  // Every level has its place on the level axis, played or not.
  for (int32_t n = 1; n <= 20; ++n) EXPECT_NE(svg.find(">" + std::to_string(n) + "</text>"), std::string::npos) << n;
}

TEST(SimCurvePlot, TheWellFormednessCheckCatchesBrokenPictures) {
  struct Case {
    const char* Svg;
    const char* ErrorMentions;
  };
  const Case cases[] = {{"<svg><g></svg>", "closes nothing"},
                        {"<svg><text>a & b</text></svg>", "bare &"},
                        {"<svg><g>", "never closed"},
                        {"<svg><!-- x", "unclosed comment"}};
  for (const Case& c : cases) EXPECT_NE(WellFormedError(c.Svg).find(c.ErrorMentions), std::string::npos) << c.Svg;
  // A good picture has to pass as well, or a check that refused everything would satisfy the cases
  // above.
  EXPECT_EQ(WellFormedError("<svg><rect/><!-- <x> --><text>a &amp; b</text></svg>"), "");
}

TEST(SimCurvePlot, AFileThatCannotBeWrittenSaysSo) {
  std::string error;
  EXPECT_FALSE(WriteLevelCurve("/nonexistent-folder/curve.svg", ThreeLevels(), error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

}  // namespace
}  // namespace quiver::sim
