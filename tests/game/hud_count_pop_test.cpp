// The arrow count pops when it changes (a gate, a strike): the number and its pill swell and come
// back exactly to their resting size; an unchanged count does not pop.

#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiImage.h"
#include "game/content/hud/HudBuilder.h"
#include "game/content/hud/HudLayout.h"
#include "game/ui/ArrowCountView.h"
#include "hud_fixture.h"

namespace quiver::testing {
namespace {

class CountPopTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    BuildLevel(7, 10);
    hud = BuildLevelHud(Canvas(hud::LEVEL_HUD_SORT_ORDER));
    host->RunFrames(30);  // past the catch-up, which shows 7
  }
  ArrowCountView& View() const { return *hud.ArrowCount; }
  Vec2 PillSize() const { return View().Background->GetNode().GetComponent<RectTransform>()->SizeDelta; }

  LevelHud hud;
};

TEST_F(CountPopTest, AChangedCountSwellsAndSettlesBackExactly) {
  // The rows share one view and run in order, each starting from the count the row before left: 7,
  // 30, 30, 12345678, 3. Reordering them changes which ones pop.
  struct Case {
    const char* name;
    int32_t to;
    bool pops;
  };
  const Case cases[] = {
      {"7 to 30: a gate adds", 30, true},
      {"30 to 30: nothing changed", 30, false},
      {"30 to 12345678: a long count widens its pill and pops", 12345678, true},
      {"back to 3: a strike takes", 3, true},
  };
  const float restFont = View().Label->FontSize;
  EXPECT_EQ(restFont, hud::COUNT_FONT_SIZE);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    View().HandleArrowCountChanged(c.to);
    // Read after the change but before a frame runs: a long count already has its wider pill by
    // now, so a size taken earlier would be the wrong one to settle back to.
    const Vec2 restPill = PillSize();
    EXPECT_EQ(View().Popping(), c.pops);
    float peak = View().Label->FontSize;
    Vec2 peakPill = restPill;
    // The cast drops a part frame, and the 2 added make up for it and leave one to settle: a pop
    // of 0.25 s would get 16 + 2 = 18 frames.
    const int frames = static_cast<int>(View().PopSeconds * FRAMES_PER_SECOND) + 2;
    for (int i = 0; i < frames; ++i) {
      host->RunFrame();
      peak = std::max(peak, View().Label->FontSize);
      peakPill = glm::max(peakPill, PillSize());
    }
    if (c.pops) {
      // Frames sample the swell every 1/64 s and can miss its very top, so reaching 80 % of
      // ARROW_COUNT_POP is enough.
      EXPECT_GT(peak, restFont * (1.0f + 0.8f * hud::ARROW_COUNT_POP)) << "a swell that reads at a glance";
      EXPECT_GT(peakPill.x, restPill.x * 1.2f) << "the pill swells with it";
    } else {
      EXPECT_EQ(peak, restFont);
    }
    EXPECT_FALSE(View().Popping());
    EXPECT_EQ(View().Label->FontSize, restFont) << "back to its resting size";
    EXPECT_EQ(PillSize(), restPill);
    EXPECT_EQ(View().Label->GetText(), std::to_string(c.to));
  }
}

}  // namespace
}  // namespace quiver::testing
