// Interface layout: the canvas scale on real screens, anchors, pivots, stretching, the safe area,
// and the order elements draw in.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/ui/SafeAreaFitter.h"
#include "ui_fixture.h"

namespace quiver {
namespace {

using testing::UiFixture;

// Checks each edge on its own with a hundredth of a pixel to spare, for the rounding that scales
// such as 1170 / 1080 bring. Failures are reported from inside this helper, so callers that loop
// over rows set a SCOPED_TRACE to name the row.
void ExpectRectNear(const UiRect& actual, const UiRect& expected) {
  EXPECT_NEAR(actual.Min.x, expected.Min.x, 0.01f);
  EXPECT_NEAR(actual.Min.y, expected.Min.y, 0.01f);
  EXPECT_NEAR(actual.Max.x, expected.Max.x, 0.01f);
  EXPECT_NEAR(actual.Max.y, expected.Max.y, 0.01f);
}

TEST(CanvasScale, FollowsTheMatchRuleOnEveryScreenShape) {
  struct Case {
    const char* screen;
    Vec2 pixels;
    ScreenMatch match;
    float scale;
  };
  // Expand takes the smaller of the two ratios, so that the whole reference area fits: 1920 x 1080
  // gives 1.78 across and 0.5625 up, and 0.5625 wins. Width and Height use their own ratio alone,
  // so the same landscape screen under Width gives 1.78.
  const Case cases[] = {
      {"reference portrait", {1080, 1920}, ScreenMatch::Expand, 1.0f},
      {"half-size window", {540, 960}, ScreenMatch::Expand, 0.5f},
      {"tall phone at ratio 3 fits its width", {1170, 2532}, ScreenMatch::Expand, 1170.0f / 1080.0f},
      {"landscape window fits its height", {1920, 1080}, ScreenMatch::Expand, 1080.0f / 1920.0f},
      {"width match ignores the height", {1920, 1080}, ScreenMatch::Width, 1920.0f / 1080.0f},
      {"height match ignores the width", {1170, 2532}, ScreenMatch::Height, 2532.0f / 1920.0f},
      {"a zero-size screen draws nothing", {0, 0}, ScreenMatch::Expand, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    EXPECT_NEAR(CanvasScaleFor(c.pixels, {1080, 1920}, c.match), c.scale, 1e-5f);
  }
}

TEST(RectLayout, APinnedElementKeepsItsShareOfTheScreenAtEverySize) {
  // Pinned to the top centre, 100 units down, 400 x 200.
  struct Case {
    Vec2 screen;
    UiRect expected;
  };
  const float tall = 1170.0f / 1080.0f;
  const float wide = 1080.0f / 1920.0f;
  // y grows upwards. On the reference screen the top edge is 1920 - 100 = 1820, the bottom 1820 -
  // 200 = 1620, and the sides 540 - 200 and 540 + 200. Elsewhere offset and size are multiplied by
  // the scale while the anchor stays at the top centre of the real screen.
  const Case cases[] = {
      {{1080, 1920}, {{340, 1620}, {740, 1820}}},
      {{540, 960}, {{170, 810}, {370, 910}}},
      {{1170, 2532}, {{585 - 200 * tall, 2532 - 300 * tall}, {585 + 200 * tall, 2532 - 100 * tall}}},
      {{1920, 1080}, {{960 - 200 * wide, 1080 - 300 * wide}, {960 + 200 * wide, 1080 - 100 * wide}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.screen.x) + "x" + ::testing::PrintToString(c.screen.y));
    UiFixture f(c.screen);
    Node& node = f.canvasNode->CreateChild("Title");
    node.AddComponent<UiImage>();
    RectTransform& rect = node.AddComponent<RectTransform>().PinTo({0.5f, 1.0f}, {0, -100}, {400, 200});
    f.host.RunFrame();
    ExpectRectNear(rect.ScreenRect(), c.expected);
    // ReferenceSize is in canvas units, so it stays 400 while the width in pixels changes with the
    // screen.
    EXPECT_NEAR(rect.ReferenceSize().x, 400.0f, 0.01f);
  }
}

TEST(RectLayout, AnchorsPivotSizeAndScaleCombineAsDocumented) {
  const UiRect parent{{100, 200}, {500, 1000}};  // 400 x 800
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta, localScale;
    // The canvas scale. It multiplies position and sizeDelta but not the anchor point, as the
    // parent is already in pixels: at scale 2 the offset (10, 20) from the corner (100, 200) gives
    // (120, 240).
    float scale;
    UiRect expected;
  };
  // The size is the span between the anchors plus sizeDelta, and the pivot is the point of the
  // rectangle that sits at the anchor plus the offset. With (-40, -80) the stretched row keeps 360
  // x 720 about the centre (300, 600), hence 120 to 480 and 240 to 960. A size that would be
  // negative, 400 - 1000, becomes zero at the pivot instead of turning the rectangle inside out.
  const Case cases[] = {
      {"centred point",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {100, 50},
       {1, 1},
       1,
       {{250, 575}, {350, 625}}},
      {"bottom-left corner, pivot at the corner",
       {0, 0},
       {0, 0},
       {0, 0},
       {10, 20},
       {100, 50},
       {1, 1},
       1,
       {{110, 220}, {210, 270}}},
      {"canvas scale applies to size and offset",
       {0, 0},
       {0, 0},
       {0, 0},
       {10, 20},
       {100, 50},
       {1, 1},
       2,
       {{120, 240}, {320, 340}}},
      {"stretched with a negative size delta",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-40, -80},
       {1, 1},
       1,
       {{120, 240}, {480, 960}}},
      {"stretched across the width, fixed height at the top",
       {0, 1},
       {1, 1},
       {0.5f, 1},
       {0, 0},
       {0, 100},
       {1, 1},
       1,
       {{100, 900}, {500, 1000}}},
      {"local scale grows about the pivot",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {0, 0},
       {100, 100},
       {2, 2},
       1,
       {{300, 600}, {500, 800}}},
      {"squeezed below nothing is empty",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-1000, -1000},
       {1, 1},
       1,
       {{300, 600}, {300, 600}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRectNear(RectTransform::Resolve(parent, c.scale, c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta,
                                          c.localScale),
                   c.expected);
  }
}

TEST(RectLayout, ChildrenLayOutInsideTheirParentAndAnchoredPositionIsTheLocalPosition) {
  UiFixture f;
  Node& panel = f.canvasNode->CreateChild("Panel");
  panel.AddComponent<RectTransform>().Stretch({100, 100, 200, 200});  // 880 x 1520 from (100, 200)
  Node& knob = panel.CreateChild("Knob");
  RectTransform& rect = knob.AddComponent<RectTransform>().PinTo({1, 1}, {0, 0}, {80, 80});
  knob.AddComponent<UiImage>();
  // Takes the place of the offset (0, 0) given to PinTo: both are one value, so AnchoredPosition
  // must read this back.
  knob.SetLocalPosition({-10, -20, 0});  // what a tween of the knob's local position does
  f.host.RunFrame();
  ExpectRectNear(rect.ScreenRect(), {{890, 1620}, {970, 1700}});  // top-right corner at (980, 1720), moved
  EXPECT_EQ(rect.AnchoredPosition(), Vec2(-10, -20));
}

TEST(RectLayout, ASafeAreaFitterFillsTheScreenLessTheInsets) {
  UiFixture f({1170, 2532});
  // The insets are screen pixels and are not scaled: the canvas scale here is 1170 / 1080, yet the
  // expected edges are 102 and 2532 - 141. The third inset is the bottom, the fourth the top.
  f.ui.SetSafeArea({0, 0, 102, 141});
  Node& hud = f.canvasNode->CreateChild("Hud");
  RectTransform& rect = hud.AddComponent<RectTransform>();
  hud.AddComponent<SafeAreaFitter>();
  f.host.RunFrame();
  ExpectRectNear(rect.ScreenRect(), {{0, 102}, {1170, 2532 - 141}});
}

TEST(DrawOrder, FollowsCanvasSortOrderThenHierarchy) {
  UiFixture f;
  Node& overlay = f.world.CreateNode("Overlay");
  // The higher sort order draws later, so this canvas comes last although its image is added
  // before the others.
  overlay.AddComponent<UiCanvas>().SortOrder = 5;
  f.AddImage(overlay, "OverlayImage", {540, 960}, {100, 100});
  // Within a canvas a parent comes before its children, and its whole branch before the next
  // sibling. An inactive node has no entry.
  Node& a = f.AddImage(*f.canvasNode, "A", {540, 960}, {100, 100});
  f.AddImage(a, "A.child", {0, 0}, {10, 10});
  f.AddImage(*f.canvasNode, "B", {540, 960}, {100, 100});
  Node& hidden = f.AddImage(*f.canvasNode, "Hidden", {540, 960}, {100, 100});
  hidden.SetActive(false);

  std::vector<std::string> order;
  for (const UiElement& e : f.ui.Layout()) order.push_back(e.Target->Name());
  EXPECT_EQ(order, (std::vector<std::string>{"A", "A.child", "B", "OverlayImage"}));
}

TEST(FadeGroups, OpacityMultipliesDownTheHierarchy) {
  UiFixture f;
  Node& outer = f.canvasNode->CreateChild("Outer");
  outer.AddComponent<FadeGroup>().Alpha = 0.5f;
  Node& inner = f.AddImage(outer, "Inner", {540, 960}, {100, 100});
  inner.AddComponent<FadeGroup>().Alpha = 0.4f;
  Node& leaf = f.AddImage(inner, "Leaf", {0, 0}, {10, 10});
  FadeGroup& off = leaf.AddComponent<FadeGroup>(2.0f, true, true);  // beyond 1 counts as 1

  // Outer has no image and so no entry; the two elements are Inner and Leaf, in that order. Both
  // come to 0.5 * 0.4 = 0.2, as Leaf's own factor is held to 1. The size is asserted because the
  // next lines index the vector.
  ASSERT_EQ(f.ui.Layout().size(), 2u);
  EXPECT_FLOAT_EQ(f.ui.Layout()[0].Alpha, 0.2f);
  EXPECT_FLOAT_EQ(f.ui.Layout()[1].Alpha, 0.2f);
  off.SetEnabled(true);
  outer.GetComponent<FadeGroup>()->SetEnabled(false);  // a disabled group applies nothing
  EXPECT_FLOAT_EQ(f.ui.Layout()[1].Alpha, 0.4f);
}

}  // namespace
}  // namespace quiver

namespace quiver {
namespace {

// The layout is kept while nothing it was made from changes; every kind of change, even a field
// written directly between two look-ups of one frame, must show in the next one.
TEST(LayoutKept, EveryChangeToWhatItWasMadeFromShowsAtOnce) {
  struct Case {
    const char* name;
    void (*change)(Node& image, FadeGroup& group, UiCanvas& canvas);
    bool hitAfter;     // the image still under the centre
    // -1 stands for an image with no entry in the layout. Having an entry and being hit are
    // separate, so a row may expect no hit and still a width of 200.
    float widthAfter;  // its rectangle's width in pixels (screen of 1080 reference units)
    float alphaAfter;
  };
  // The image starts as 440 to 640 by 860 to 1060, around the tested point (540, 960). Moved to
  // (100, 100) it ends at 200. Anchored at the middle of the screen, the same offset puts its
  // centre at (1080, 1920). Halving the reference width gives a scale of 1080 / 540 = 2, which
  // also sends the centre to (1080, 1920) and doubles the width to 400.
  const Case cases[] = {
      {"nothing", [](Node&, FadeGroup&, UiCanvas&) {}, true, 200.0f, 1.0f},
      {"size written directly",
       [](Node& n, FadeGroup&, UiCanvas&) {
         n.GetComponent<RectTransform>()->SizeDelta = {50, 50};
       },
       true, 50.0f, 1.0f},
      {"moved away",
       [](Node& n, FadeGroup&, UiCanvas&) {
         n.SetLocalPosition({100, 100, 0});
       },
       false, 200.0f, 1.0f},
      {"scaled",
       [](Node& n, FadeGroup&, UiCanvas&) {
         n.SetLocalScale({2, 2, 1});
       },
       true, 400.0f, 1.0f},
      {"anchored elsewhere",
       [](Node& n, FadeGroup&, UiCanvas&) {
         RectTransform& rect = *n.GetComponent<RectTransform>();
         rect.AnchorMin = rect.AnchorMax = {0.5f, 0.5f};
       },
       false, 200.0f, 1.0f},
      {"switched off", [](Node& n, FadeGroup&, UiCanvas&) { n.SetActive(false); }, false, -1.0f, 1.0f},
      {"image disabled", [](Node& n, FadeGroup&, UiCanvas&) { n.GetComponent<UiImage>()->SetEnabled(false); }, false,
       -1.0f, 1.0f},
      {"not a hit target", [](Node& n, FadeGroup&, UiCanvas&) { n.GetComponent<UiImage>()->RaycastTarget = false; },
       false, 200.0f, 1.0f},
      {"group lets taps through", [](Node&, FadeGroup& g, UiCanvas&) { g.BlocksRaycasts = false; }, false, 200.0f,
       1.0f},
      {"group faded", [](Node&, FadeGroup& g, UiCanvas&) { g.Alpha = 0.25f; }, true, 200.0f, 0.25f},
      {"canvas reference size halved",
       [](Node&, FadeGroup&, UiCanvas& c) {
         c.ReferenceSize = {540, 1920};
         c.Match = ScreenMatch::Width;
       },
       false, 400.0f, 1.0f},
      {"destroyed", [](Node& n, FadeGroup&, UiCanvas&) { n.Destroy(); }, false, -1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::UiFixture f;
    FadeGroup& group = f.canvasNode->AddComponent<FadeGroup>();
    Node& image = f.AddImage(*f.canvasNode, "Image", {540, 960}, {200, 200});
    f.host.RunFrame();
    // Also makes sure a layout was worked out before the change, or there would be no kept one to
    // go stale.
    ASSERT_TRUE(f.ui.IsOverInterface({540, 960}));
    c.change(image, group, *f.canvasNode->GetComponent<UiCanvas>());
    // A destroyed node is first marked, so that row gets a frame in which it can leave; the other
    // rows must show their change without one. Below, the image is compared by address and not
    // read, as the node may be gone.
    if (image.IsDestroying()) f.host.RunFrame();
    EXPECT_EQ(f.ui.IsOverInterface({540, 960}), c.hitAfter);
    float width = -1.0f, alpha = 1.0f;
    for (const UiElement& e : f.ui.Layout()) {
      if (e.Target != &image) continue;
      width = e.Rect.Size().x;
      alpha = e.Alpha;
    }
    EXPECT_FLOAT_EQ(width, c.widthAfter);
    EXPECT_FLOAT_EQ(alpha, c.alphaAfter);
  }
}

// While the tree keeps its shape only the changed nodes are laid out again, with what lies below
// them: the result must be the whole layout worked out anew, whichever node changed, and however many.
TEST(LayoutKept, ALayoutRedoneInPartsEqualsOneWorkedOutAnew) {
  struct Parts {
    Node* panel;
    FadeGroup* group;
    Node* child;
    Node* grandchild;
    Node* sibling;
  };
  struct Case {
    const char* name;
    void (*change)(const Parts& p);
  };
  // The rows cover a change at the top of a branch, one in its middle, two in separate branches,
  // and a child together with its parent, where the child must not keep a rectangle worked out
  // from the old parent. The last starts with the last node of the tree and mixes a flag, a float
  // and vectors.
  const Case cases[] = {
      {"a parent moved", [](const Parts& p) { p.panel->SetLocalPosition({300, 400, 0}); }},
      {"a parent's group faded", [](const Parts& p) { p.group->Alpha = 0.5f; }},
      {"a parent's group lets taps through", [](const Parts& p) { p.group->BlocksRaycasts = false; }},
      {"a child resized", [](const Parts& p) { p.child->GetComponent<RectTransform>()->SizeDelta = {30, 40}; }},
      {"a grandchild and the sibling after moved",
       [](const Parts& p) {
         p.grandchild->SetLocalPosition({5, 6, 0});
         p.sibling->SetLocalScale({2, 2, 1});
       }},
      {"a child and its parent changed",
       [](const Parts& p) {
         p.child->SetLocalPosition({-20, 10, 0});
         p.panel->GetComponent<RectTransform>()->AnchorMax = {1.0f, 1.0f};
       }},
      {"values of every size, the later nodes' first",
       [](const Parts& p) {
         p.sibling->GetComponent<UiImage>()->RaycastTarget = false;
         p.grandchild->GetComponent<RectTransform>()->Pivot = {0.0f, 1.0f};
         p.group->Alpha = 0.75f;
         p.child->GetComponent<RectTransform>()->SizeDelta = {10, 90};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::UiFixture f;
    Node& panel = f.AddImage(*f.canvasNode, "Panel", {540, 960}, {600, 600});
    Parts parts{&panel, &panel.AddComponent<FadeGroup>(), nullptr, nullptr, nullptr};
    parts.child = &f.AddImage(panel, "Child", {100, 100}, {120, 80});
    parts.grandchild = &f.AddImage(*parts.child, "Grandchild", {10, 10}, {20, 20});
    parts.sibling = &f.AddImage(*f.canvasNode, "Sibling", {200, 300}, {100, 100});
    f.host.RunFrame();
    c.change(parts);
    f.host.RunFrame();
    // A copy, so that working the layout out again cannot alter what is compared.
    const std::vector<UiElement> kept = f.ui.Layout();
    std::vector<UiRect> keptRects;
    for (const UiElement& e : kept) keptRects.push_back(e.Target->GetComponent<RectTransform>()->ScreenRect());
    f.world.NoteStructureChange();  // worked out anew
    const std::vector<UiElement>& anew = f.ui.Layout();
    ASSERT_EQ(kept.size(), anew.size());
    // Compared exactly, with no tolerance: redoing a part must end in the very same floats as
    // redoing the whole.
    for (size_t i = 0; i < kept.size(); ++i) {
      EXPECT_EQ(kept[i].Target, anew[i].Target);
      EXPECT_EQ(kept[i].Rect.Min, anew[i].Rect.Min);
      EXPECT_EQ(kept[i].Rect.Max, anew[i].Rect.Max);
      EXPECT_EQ(keptRects[i].Min, anew[i].Target->GetComponent<RectTransform>()->ScreenRect().Min);
      EXPECT_EQ(kept[i].Alpha, anew[i].Alpha);
      EXPECT_EQ(kept[i].BlocksRaycasts, anew[i].BlocksRaycasts);
      EXPECT_EQ(kept[i].HitTarget, anew[i].HitTarget);
    }
  }
}


void ResizeImage(Node& image) { image.GetComponent<RectTransform>()->SizeDelta = {50, 50}; }

// A host that draws every frame may say the layout of its picture stands for the next frame, which
// then spares its check. The rectangles that frame's Update sees must still be what a check gives
// whenever the screen, the safe area or the tree's shape changed, or the promise does not hold.
TEST(LayoutKept, ALayoutKeptForTheNextFrameStillGivesWayToWhatChanged) {
  struct Case {
    const char* name;
    bool drawn;     // the picture asked for the layout after the frame
    bool promised;  // the host said nothing moved the interface since
    void (*between)(UiFixture& f, Node& image);
  };
  // In the first three rows the promise is made but the screen, the safe area or the tree then
  // changes, so the frame must check all the same. The added node is empty and moves nothing; the
  // resize beside it is what a skipped check would miss. In the last row a frame has run since the
  // picture, so the second promise has no fresh layout behind it and must not count.
  const Case cases[] = {
      {"the screen changed", true, true, [](UiFixture& f, Node&) { f.input.SetScreenSize({540.0f, 960.0f}); }},
      {"the safe area changed", true, true, [](UiFixture& f, Node&) { f.ui.SetSafeArea({100.0f, 0.0f, 0.0f, 0.0f}); }},
      {"the tree changed shape", true, true,
       [](UiFixture& f, Node& image) {
         f.canvasNode->CreateChild("Added");
         ResizeImage(image);
       }},
      {"the picture did not ask for the layout", false, true, [](UiFixture&, Node& image) { ResizeImage(image); }},
      {"the promise was withdrawn", true, false, [](UiFixture&, Node& image) { ResizeImage(image); }},
      {"promised again a frame later, with no new picture", true, true,
       [](UiFixture& f, Node& image) {
         f.host.RunFrame();
         ResizeImage(image);
         f.ui.SetLayoutStandsForNextFrame(true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiFixture f;
    // The image hangs below a fitted node so that a change of the safe area moves it too.
    Node& safe = f.canvasNode->CreateChild("Safe");
    safe.AddComponent<RectTransform>();
    safe.AddComponent<SafeAreaFitter>();
    Node& image = f.AddImage(safe, "Image", {540, 960}, {200, 200});
    const RectTransform& rect = *image.GetComponent<RectTransform>();
    f.host.RunFrame();
    const UiRect before = rect.ScreenRect();
    // Stands for the host drawing its picture. It comes before the promise, which speaks of the
    // layout made here.
    if (c.drawn) static_cast<void>(f.ui.Layout());
    f.ui.SetLayoutStandsForNextFrame(c.promised);
    c.between(f, image);
    f.host.RunFrame();
    // Taken before the Layout call below, which may bring the rectangle up to date and hide a
    // stale one.
    const UiRect seen = rect.ScreenRect();
    static_cast<void>(f.ui.Layout());
    ExpectRectNear(seen, rect.ScreenRect());
    // Guards the test itself: had a case left the rectangle as it was, a stale layout would pass
    // unnoticed.
    EXPECT_NE(std::memcmp(&seen, &before, sizeof(seen)), 0) << "the case changes nothing";
  }
}

}  // namespace
}  // namespace quiver
