/*
 * Turns the bots' rides into one SVG page and writes it to disk. LevelCurveSvg paints from back to
 * front: legend, grey columns for unplayable levels, target band, axes, bars and marks, share
 * limits, then the planner's line and dots, since later elements cover earlier ones. Small
 * functions map a level, seconds, arrows or a share to page coordinates, and the drawing helpers
 * append text to one Svg object passed by reference. WriteLevelCurve builds the whole text before
 * it opens the file.
 */
#include "tools/sim/LevelCheckPlot.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "game/base/GameplayConsts.h"
#include "game/base/SceneTags.h"

namespace quiver::sim {
namespace {

// The page.
constexpr double WIDTH = 960.0;
constexpr double HEIGHT = 700.0;
constexpr double LEFT = 80.0;    // room for the seconds axis
constexpr double RIGHT = 880.0;  // room for the arrows axis
// The three panels, top to bottom.
constexpr double RIDE_TOP = 90.0;
constexpr double RIDE_BOTTOM = 330.0;
constexpr double SHARE_TOP = 390.0;
constexpr double SHARE_BOTTOM = 540.0;
constexpr double MARKS_TOP = 570.0;  // the straight row, then the greedy row below it
constexpr double MARK_ROW = 34.0;
// Longer rides are drawn at the top edge, because SecondsY clamps to this range.
constexpr double SECONDS_AXIS_MAX = 60.0;
constexpr double ARROWS_AXIS_MAX = GameplayConsts::MAX_ARROWS;

constexpr const char* SECONDS_COLOUR = "#1f4e9c";
constexpr const char* ARROWS_COLOUR = "#f2b36b";
constexpr const char* SHARE_COLOUR = "#5aa469";
constexpr const char* WON_COLOUR = "#2e8b3d";
constexpr const char* LOST_COLOUR = "#c0392b";
constexpr const char* OPEN_COLOUR = "#888888";

// One decimal for every coordinate keeps the output compact and repeatable. Axes and Legend cut
// characters off this text, so they depend on the format: 10 gives "10.0".
std::string Num(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// Each input character is looked at once, so the ampersand of an entity just added is not escaped
// again: "a<b" becomes "a&lt;b".
std::string Escape(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Collects elements as text in the order of the calls, which is also the paint order. An extra
// argument is pasted straight after a closing quote, so it must begin with a space and hold
// complete attributes.
class Svg {
 public:
  void Line(double x1, double y1, double x2, double y2, const char* colour, double width = 1.0,
            const char* extra = "") {
    _body += "<line x1=\"" + Num(x1) + "\" y1=\"" + Num(y1) + "\" x2=\"" + Num(x2) + "\" y2=\"" + Num(y2) +
             "\" stroke=\"" + colour + "\" stroke-width=\"" + Num(width) + "\"" + extra + "/>\n";
  }
  // Negative sizes become 0, since SVG does not allow a negative width or height.
  void Rect(double x, double y, double w, double h, const char* fill, const char* extra = "") {
    _body += "<rect x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" + Num(std::max(0.0, w)) + "\" height=\"" +
             Num(std::max(0.0, h)) + "\" fill=\"" + fill + "\"" + extra + "/>\n";
  }
  void Circle(double x, double y, double r, const char* fill, const char* extra = "") {
    _body += "<circle cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" r=\"" + Num(r) + "\" fill=\"" + fill + "\"" + extra +
             "/>\n";
  }
  void Text(double x, double y, const std::string& text, const char* anchor = "start", const char* extra = "") {
    _body += "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" text-anchor=\"" + anchor + "\"" + extra + ">" +
             Escape(text) + "</text>\n";
  }
  // Nothing is escaped here: the caller passes finished markup and escapes any free text in it
  // first.
  void Raw(const std::string& element) { _body += element + "\n"; }
  // The text goes in as it is, so it must not contain a double hyphen, which XML forbids inside a
  // comment.
  void Comment(const std::string& text) { _body += "<!-- " + text + " -->\n"; }

  // The white rectangle comes before the body so that it lies behind everything drawn.
  [[nodiscard]] std::string Document() const {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(WIDTH) + "\" height=\"" + Num(HEIGHT) +
           "\" viewBox=\"0 0 " + Num(WIDTH) + " " + Num(HEIGHT) +
           "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n<rect width=\"100%\" height=\"100%\" "
           "fill=\"white\"/>\n" +
           _body + "</svg>\n";
  }

 private:
  std::string _body;
};

// The x of the middle of a level's column; levels count from 1, hence the half slot taken off.
// With 20 levels a slot is 40 wide, so level 1 sits at 100 and level 20 at 860. A count below 1 is
// treated as 1 to avoid dividing by zero.
double Column(int32_t level, int32_t count) {
  const double slot = (RIGHT - LEFT) / std::max(1, count);
  return LEFT + (level - 0.5) * slot;
}

double SlotWidth(int32_t count) { return (RIGHT - LEFT) / std::max(1, count); }

// SVG's y grows downwards, so the value is subtracted from the bottom edge: 30 s is half of the
// axis and lands at 330 - 0.5 * 240 = 210.
double SecondsY(double seconds) {
  return RIDE_BOTTOM - std::clamp(seconds / SECONDS_AXIS_MAX, 0.0, 1.0) * (RIDE_BOTTOM - RIDE_TOP);
}
double ArrowsY(double arrows) {
  return RIDE_BOTTOM - std::clamp(arrows / ARROWS_AXIS_MAX, 0.0, 1.0) * (RIDE_BOTTOM - RIDE_TOP);
}
// Takes a fraction, not a percentage: 0.8 lands at 540 - 0.8 * 150 = 420.
double ShareY(double share) { return SHARE_BOTTOM - std::clamp(share, 0.0, 1.0) * (SHARE_BOTTOM - SHARE_TOP); }

// A won, lost or unfinished ride as a mark: a filled dot, a cross, a hollow ring with "?".
void Mark(Svg& svg, double x, double y, const LevelReport& ride, const char* who) {
  // A title child element is what viewers show as a tooltip, so the shapes below are written with
  // Raw instead of the self-closing Circle. The reason is added in brackets only when there is
  // one.
  const std::string title =
      "<title>" +
      Escape(std::string(who) + ": " + ride.Outcome + (ride.Reason.empty() ? "" : " (" + ride.Reason + ")")) +
      "</title>";
  if (ride.Won()) {
    svg.Raw("<circle cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" r=\"7\" fill=\"" + WON_COLOUR + "\">" + title +
            "</circle>");
  } else if (ride.Outcome == Outcome::LOST) {
    svg.Raw("<path d=\"M" + Num(x - 6) + " " + Num(y - 6) + " L" + Num(x + 6) + " " + Num(y + 6) + " M" + Num(x + 6) +
            " " + Num(y - 6) + " L" + Num(x - 6) + " " + Num(y + 6) + "\" stroke=\"" + LOST_COLOUR +
            "\" stroke-width=\"3\">" + title + "</path>");
  } else {
    // Any outcome that is neither won nor lost ends up here, so a new kind of outcome would also
    // show as no result.
    svg.Raw("<circle cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" r=\"7\" fill=\"none\" stroke=\"" + OPEN_COLOUR +
            "\" stroke-width=\"2\">" + title + "</circle>");
    svg.Text(x, y + 4, "?", "middle", " font-size=\"10\" fill=\"#888888\"");
  }
}

void Axes(Svg& svg, int32_t count) {
  // The ride panel: seconds on the left, arrows on the right.
  svg.Text(LEFT, RIDE_TOP - 14, "The planner's ride", "start", " font-weight=\"bold\"");
  // A grid line every 10 seconds, 0 to 60. The label drops the last two characters of Num's text,
  // so "10.0" reads "10".
  for (double s = 0; s <= SECONDS_AXIS_MAX; s += 10) {
    svg.Line(LEFT, SecondsY(s), RIGHT, SecondsY(s), "#e6e6e6");
    svg.Text(LEFT - 8, SecondsY(s) + 4, Num(s).substr(0, Num(s).size() - 2), "end");
  }
  for (double a = 0; a <= ARROWS_AXIS_MAX; a += 50)
    svg.Text(RIGHT + 8, ArrowsY(a) + 4, std::to_string(static_cast<int>(a)));
  // The label turns around its own anchor point, so the numbers in rotate must match the x and y
  // passed to Text. The temporary string behind c_str() lives until the call ends, and Text has
  // copied it by then.
  svg.Text(22, (RIDE_TOP + RIDE_BOTTOM) / 2, "game seconds", "middle",
           (" transform=\"rotate(-90 22 " + Num((RIDE_TOP + RIDE_BOTTOM) / 2) + ")\" fill=\"" + SECONDS_COLOUR + "\"")
               .c_str());
  svg.Text(
      WIDTH - 22, (RIDE_TOP + RIDE_BOTTOM) / 2, "arrows at the finish", "middle",
      (" transform=\"rotate(90 " + Num(WIDTH - 22) + " " + Num((RIDE_TOP + RIDE_BOTTOM) / 2) + ")\" fill=\"#b8741f\"")
          .c_str());
  svg.Line(LEFT, RIDE_BOTTOM, RIGHT, RIDE_BOTTOM, "#444444");
  svg.Line(LEFT, RIDE_TOP, LEFT, RIDE_BOTTOM, "#444444");
  svg.Line(RIGHT, RIDE_TOP, RIGHT, RIDE_BOTTOM, "#444444");

  // The share panel.
  svg.Text(LEFT, SHARE_TOP - 14, "Random rides won (" + std::to_string(RANDOM_RIDES) + " seeds a level)", "start",
           " font-weight=\"bold\"");
  // Five lines, 0.00 to 1.00. The small slack in the bound keeps the top line even if the step
  // were one that does not add up exactly.
  for (double s = 0; s <= 1.0001; s += 0.25) {
    svg.Line(LEFT, ShareY(s), RIGHT, ShareY(s), "#e6e6e6");
    char label[16];
    std::snprintf(label, sizeof label, "%.2f", s);
    svg.Text(LEFT - 8, ShareY(s) + 4, label, "end");
  }
  svg.Text(22, (SHARE_TOP + SHARE_BOTTOM) / 2, "share won", "middle",
           (" transform=\"rotate(-90 22 " + Num((SHARE_TOP + SHARE_BOTTOM) / 2) + ")\" fill=\"#3b7a48\"").c_str());
  svg.Line(LEFT, SHARE_BOTTOM, RIGHT, SHARE_BOTTOM, "#444444");
  svg.Line(LEFT, SHARE_TOP, LEFT, SHARE_BOTTOM, "#444444");

  // The marks and the level axis.
  svg.Text(LEFT - 8, MARKS_TOP + 4, "straight", "end");
  svg.Text(LEFT - 8, MARKS_TOP + MARK_ROW + 4, "greedy", "end");
  const double labelsY = MARKS_TOP + 2 * MARK_ROW + 8;
  for (int32_t level = 1; level <= count; ++level)
    svg.Text(Column(level, count), labelsY, std::to_string(level), "middle");
  svg.Text((LEFT + RIGHT) / 2, labelsY + 20, "level", "middle", " font-weight=\"bold\"");
}

// The planner's target band, behind its ride.
void TargetBand(Svg& svg) {
  // The larger number of seconds gives the smaller y, so the maximum is the top edge: 45 s is at
  // 150 and 25 s at 230, a band 80 high.
  svg.Rect(LEFT, SecondsY(PLANNER_SECONDS_MAX), RIGHT - LEFT,
           SecondsY(PLANNER_SECONDS_MIN) - SecondsY(PLANNER_SECONDS_MAX), "#dbe6f7", " fill-opacity=\"0.6\"");
}

// The random bots' limits, over the levels they hold for, drawn over the bars.
void ShareLimits(Svg& svg, int32_t count) {
  const double slot = SlotWidth(count);
  const double easy = ShareY(RANDOM_EASY_SHARE_MIN_PERCENT / 100.0);
  // Half a slot on either side makes the line span whole columns, not just their middles. The min
  // keeps it on the page when there are fewer levels than LAST_EASY_LEVEL.
  svg.Line(Column(1, count) - slot / 2, easy, Column(std::min(LAST_EASY_LEVEL, count), count) + slot / 2, easy,
           "#3b7a48", 2.0, " stroke-dasharray=\"6 3\"");
  // With fewer levels than this the limit applies to none of them, and its line would start beyond
  // the right edge.
  if (FIRST_RANDOM_HARD_LEVEL <= count) {
    const double hard = ShareY(RANDOM_HARD_SHARE_MAX_PERCENT / 100.0);
    svg.Line(Column(FIRST_RANDOM_HARD_LEVEL, count) - slot / 2, hard, Column(count, count) + slot / 2, hard,
             LOST_COLOUR, 2.0, " stroke-dasharray=\"6 3\"");
  }
}

// Entries are placed left to right by fixed steps that match the label lengths, so a longer label
// needs a larger step after it.
void Legend(Svg& svg) {
  double x = LEFT;
  const double y = 44.0;
  svg.Rect(x, y - 9, 14, 10, "#dbe6f7");
  // Keeps the first two characters of each bound, "25.0" to "25", which only works while both have
  // two digits before the point.
  svg.Text(x + 18, y,
           "target " + Num(PLANNER_SECONDS_MIN).substr(0, 2) + "-" + Num(PLANNER_SECONDS_MAX).substr(0, 2) + " s");
  x += 120;
  svg.Line(x, y - 4, x + 16, y - 4, SECONDS_COLOUR, 2.5);
  svg.Circle(x + 8, y - 4, 3.5, SECONDS_COLOUR);
  svg.Text(x + 22, y, "planner seconds");
  x += 130;
  svg.Rect(x, y - 10, 12, 12, ARROWS_COLOUR);
  svg.Text(x + 16, y, "planner arrows");
  x += 115;
  svg.Rect(x, y - 10, 12, 12, SHARE_COLOUR);
  svg.Text(x + 16, y, "random share");
  x += 105;
  svg.Line(x, y - 4, x + 18, y - 4, "#3b7a48", 2.0, " stroke-dasharray=\"6 3\"");
  svg.Text(x + 22, y, "limits");
  x += 60;
  svg.Circle(x + 6, y - 4, 6, WON_COLOUR);
  svg.Text(x + 16, y, "won");
  x += 45;
  svg.Raw("<path d=\"M" + Num(x) + " " + Num(y - 9) + " L" + Num(x + 10) + " " + Num(y + 1) + " M" + Num(x + 10) + " " +
          Num(y - 9) + " L" + Num(x) + " " + Num(y + 1) + "\" stroke=\"" + LOST_COLOUR + "\" stroke-width=\"3\"/>");
  svg.Text(x + 15, y, "lost");
  x += 42;
  svg.Circle(x + 6, y - 4, 6, "none", " stroke=\"#888888\" stroke-width=\"2\"");
  svg.Text(x + 16, y, "no result");
}

}  // namespace

// The columns come from MAX_LEVELS, not from the size of the list, so a level that is absent from
// it leaves a gap and the others stay in place. Records numbered outside 1 to MAX_LEVELS are
// skipped in every loop.
std::string LevelCurveSvg(const std::vector<LevelRides>& levels) {
  const int32_t count = GameplayConsts::MAX_LEVELS;
  const double slot = SlotWidth(count);
  Svg svg;
  svg.Text(WIDTH / 2, 22, "Level curve: what the bots do on each level", "middle",
           " font-size=\"16\" font-weight=\"bold\"");
  Legend(svg);
  // Missing levels first, as a background the axes and limits are drawn over.
  for (const LevelRides& level : levels) {
    if (level.Level < 1 || level.Level > count || level.Playable()) continue;
    const double x = Column(level.Level, count);
    // The grey column reaches from the top of the ride panel to just below the greedy row, with a
    // gap of 2 on each side to keep neighbours apart.
    svg.Rect(x - slot / 2 + 2, RIDE_TOP, slot - 4, MARKS_TOP + MARK_ROW + 10 - RIDE_TOP, "#f0f0f0",
             " class=\"missing\"");
    const double middle = (RIDE_TOP + RIDE_BOTTOM) / 2;
    svg.Text(x + 4, middle, "missing or broken", "middle",
             (" fill=\"#999999\" transform=\"rotate(-90 " + Num(x + 4) + " " + Num(middle) + ")\"").c_str());
  }
  TargetBand(svg);
  Axes(svg, count);

  // Collected during the loop and drawn after it, so that no later bar covers the line. Points are
  // joined in list order, so the levels should come in number order.
  std::string secondsPath;
  for (const LevelRides& level : levels) {
    if (level.Level < 1 || level.Level > count || !level.Playable()) continue;
    const double x = Column(level.Level, count);
    svg.Comment(SceneNames::LEVEL_PREFIX + std::to_string(level.Level));
    if (level.Planner.ArrowsAtFinish) {
      const double top = ArrowsY(*level.Planner.ArrowsAtFinish);
      svg.Rect(x - slot * 0.3, top, slot * 0.6, RIDE_BOTTOM - top, ARROWS_COLOUR, " class=\"arrows\"");
    }
    // Only won rides add a point; the line runs straight from one won level to the next past any
    // between them. The first point starts the path with M, later ones continue it with L.
    if (level.Planner.Won()) {
      secondsPath += (secondsPath.empty() ? "M" : " L") + Num(x) + " " + Num(SecondsY(level.Planner.GameSeconds));
    }
    // No random rides counts as a share of 0, which avoids 0 / 0 and gives a bar with no height.
    const double share =
        level.Random.empty() ? 0.0 : static_cast<double>(level.RandomWins()) / static_cast<double>(level.Random.size());
    svg.Rect(x - slot * 0.3, ShareY(share), slot * 0.6, SHARE_BOTTOM - ShareY(share), SHARE_COLOUR, " class=\"share\"");
    Mark(svg, x, MARKS_TOP, level.Straight, "straight");
    Mark(svg, x, MARKS_TOP + MARK_ROW, level.Greedy, "greedy");
  }
  ShareLimits(svg, count);
  // With no won ride there is no path to draw.
  if (!secondsPath.empty()) {
    svg.Raw("<path d=\"" + secondsPath + "\" fill=\"none\" stroke=\"" + SECONDS_COLOUR + "\" stroke-width=\"2.5\"/>");
  }
  // A second pass puts the dots on top of the finished line. A ride that was not won gets a mark
  // near the top of the panel instead of a place on the seconds axis.
  for (const LevelRides& level : levels) {
    if (level.Level < 1 || level.Level > count || !level.Playable()) continue;
    const double x = Column(level.Level, count);
    if (level.Planner.Won()) {
      svg.Raw("<circle class=\"seconds\" cx=\"" + Num(x) + "\" cy=\"" + Num(SecondsY(level.Planner.GameSeconds)) +
              "\" r=\"4.5\" fill=\"" + SECONDS_COLOUR + "\"><title>Level_" + std::to_string(level.Level) + ": " +
              Num(level.Planner.GameSeconds) + " s, " +
              (level.Planner.ArrowsAtFinish ? std::to_string(*level.Planner.ArrowsAtFinish) : std::string("no")) +
              " arrows</title></circle>");
    } else {
      Mark(svg, x, RIDE_TOP + 14, level.Planner, "planner");
    }
  }
  return svg.Document();
}

bool WriteLevelCurve(const std::string& path, const std::vector<LevelRides>& levels, std::string& error) {
  const std::string svg = LevelCurveSvg(levels);
  // Opening empties a file that already exists. Binary mode keeps line ends the same on every
  // platform.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = std::string("cannot write it: ") + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(svg.data(), 1, svg.size(), file) == svg.size();
  // Closed even after a short write, so the handle is not leaked. The result counts too, because
  // buffered data may only fail to reach the disk at this point.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    error = "could not write all of it";
    return false;
  }
  return true;
}

}  // namespace quiver::sim
