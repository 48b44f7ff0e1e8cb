// Interface drawing on the CPU: the baked font holds the game's symbols, pictures are drawn, rich
// labels put the coin where "<sprite=0>" stands, images stretch by nine slices, world labels stand
// at their nodes.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "render/ui/FontAtlas.h"
#include "render/ui/FontFile.h"
#include "render/ui/PictureAtlas.h"
#include "render/ui/UiDrawList.h"

namespace quiver {
namespace {

// One bake for the whole file: baking takes a moment.
const FontAtlas& Font() {
  // A static local is built on the first call and then shared by the tests. The lambda lets the
  // font be const although Bake changes it. If the font bytes are missing, the atlas is kept in
  // its invalid state, which is why tests that need glyphs assert Valid() first.
  static const FontAtlas font = [] {
    FontAtlas f;
    f.Bake(LoadFontBytes(FontFace::Regular), LoadFontBytes(FontFace::Bold), 48.0f);
    return f;
  }();
  return font;
}
const PictureAtlas& Pictures() {
  // Default construction already gives readable texels, so users of this atlas have no validity
  // check to make first.
  static const PictureAtlas pictures;
  return pictures;
}

// The most coverage inside a glyph's atlas box.
int Ink(const FontAtlas& font, const Glyph& g) {
  // Starting from zero makes an empty box count as having no ink.
  int most = 0;
  // U and V are fractions of the atlas size, so multiplying by the size gives texel positions. For
  // example, U0 = 0.25 in an atlas 1024 wide is column 256.
  const int x0 = static_cast<int>(g.U0 * static_cast<float>(font.Width())),
            x1 = static_cast<int>(g.U1 * static_cast<float>(font.Width()));
  const int y0 = static_cast<int>(g.V0 * static_cast<float>(font.Height())),
            y1 = static_cast<int>(g.V1 * static_cast<float>(font.Height()));
  // The far edges are left out, so a box that touches the atlas border does not read past the last
  // row or column.
  for (int y = y0; y < y1; ++y) {
    // Pixels are stored row by row, which makes the index y * width + x.
    for (int x = x0; x < x1; ++x) most = std::max<int>(most, font.Pixels()[static_cast<size_t>(y * font.Width() + x)]);
  }
  return most;
}

TEST(FontAtlas, BakesDigitsAndTheGateSignsInBothFaces) {
  // An assert rather than an expect, because Find gives null on an unbaked atlas and the last line
  // of this test dereferences its result.
  ASSERT_TRUE(Font().Valid()) << "DejaVu Sans missing: install fonts-dejavu-core";
  for (FontFace face : {FontFace::Regular, FontFace::Bold}) {
    // The two escapes are the division and multiplication signs, which lie outside ASCII.
    for (char32_t cp : {U'0', U'7', U'+', U'-', U'x', U'\u00F7', U'\u00D7', U'X'}) {
      SCOPED_TRACE(static_cast<unsigned>(cp));
      const Glyph* g = Font().Find(face, cp);
      ASSERT_NE(g, nullptr);
      EXPECT_GT(g->Advance, 0.0f);
      EXPECT_GT(Ink(Font(), *g), 200) << "the glyph has no solid pixels";
    }
  }
  // The hundredth of slack lets the bold zero be as wide as the regular one. With a regular
  // advance of 30, the bold one must exceed 29.7.
  EXPECT_GT(Font().Find(FontFace::Bold, U'0')->Advance, Font().Find(FontFace::Regular, U'0')->Advance * 0.99f);
}

TEST(FontAtlas, ACodePointOutsideTheSetDrawsAsAQuestionMark) {
  ASSERT_TRUE(Font().Valid());
  // Beside the printable letters, past the last sign, and far outside.
  for (char32_t cp : {U'\u001F', U'\u007F', U'\u00A0', U'\u2606', U'\u4E00', U'\U0001F600'}) {
    SCOPED_TRACE(static_cast<unsigned>(cp));
    // Pointers are compared here, so the fallback has to be the question mark's own entry and not
    // merely a glyph that looks like it.
    EXPECT_EQ(Font().Find(FontFace::Regular, cp), Font().Find(FontFace::Regular, U'?'));
  }
}

TEST(FontAtlas, EveryCodePointOfTheSetHasAGlyphOfItsOwnInEachFace) {
  ASSERT_TRUE(Font().Valid());
  for (FontFace face : {FontFace::Regular, FontFace::Bold}) {
    // The list starts empty for each face, so glyphs are compared within one face and not across
    // the two.
    std::vector<const Glyph*> seen;
    for (char32_t cp : FontAtlas::GlyphSet()) {
      SCOPED_TRACE(static_cast<unsigned>(cp));
      const Glyph* g = Font().Find(face, cp);
      ASSERT_NE(g, nullptr);
      // A code point that missed the bake would come back as the question mark's glyph, so the
      // fallback shows up here as a duplicate.
      EXPECT_EQ(std::count(seen.begin(), seen.end(), g), 0) << "two code points share one glyph";
      seen.push_back(g);
      // A space needs an entry for its advance but has no ink to find.
      if (cp != U' ') {
        EXPECT_GT(Ink(Font(), *g), 100) << "the glyph is blank";
      }
    }
  }
}

TEST(FontAtlas, WithoutFontBytesItStaysInvalidAndLabelsDrawOnlySprites) {
  FontAtlas none;
  EXPECT_FALSE(none.Bake({}, {}, 48.0f));
  // With nothing baked there is no question mark to fall back on either, so the answer is null.
  EXPECT_EQ(none.Find(FontFace::Regular, U'1'), nullptr);
  // The digit has no glyph and adds no quad, while the coin comes from the picture atlas. That
  // leaves the single quad counted below.
  TextLabel label("5<sprite=0>");
  UiDrawList list;
  UiDrawListBuilder(none, Pictures()).AddLabel(label, {{0, 0}, {400, 100}}, 60.0f, 1.0f, list);
  EXPECT_EQ(list.QuadCount(), 1u);
}

// The table directory of a font file holding these tables (their contents are never read).
std::vector<uint8_t> FontFileWithTables(const char* kind, std::initializer_list<const char*> tags) {
  // The kind must have at least four characters. Exactly four bytes are copied, without the
  // string's terminator.
  std::vector<uint8_t> bytes(kind, kind + 4);
  // Font files store numbers with the high byte first, so 6 becomes the bytes 0 and 6.
  const auto put16 = [&](size_t v) {
    bytes.push_back(static_cast<uint8_t>(v >> 8));
    bytes.push_back(static_cast<uint8_t>(v));
  };
  put16(tags.size());
  for (int i = 0; i < 3; ++i) put16(0);  // search range, entry selector, range shift
  for (const char* tag : tags) {
    bytes.insert(bytes.end(), tag, tag + 4);
    // Three 32-bit fields are written as six 16-bit zeros, so with its tag a record takes 16
    // bytes. Six tables give 12 + 6 * 16 = 108 bytes.
    for (int i = 0; i < 6; ++i) put16(0);  // checksum, offset, length
  }
  return bytes;
}

TEST(FontAtlas, RefusesAFaceItCannotDrawAndStaysInvalid) {
  const std::vector<uint8_t> font = LoadFontBytes(FontFace::Regular);
  ASSERT_FALSE(font.empty()) << "DejaVu Sans missing: install fonts-dejavu-core";
  // This directory names a CFF table and neither "glyf" nor "loca", the tables that hold TrueType
  // outlines.
  const std::vector<uint8_t> cff = FontFileWithTables("OTTO", {"CFF ", "cmap", "head", "hhea", "hmtx", "maxp"});
  const std::vector<uint8_t> notAFont(64, 'x');
  // Each bad face is paired with a good one, so a refusal can only come from the slot under test.
  const struct {
    const char* name;
    std::vector<uint8_t> regular, bold;
    const char* logged;
  } cases[] = {
      {"regular face with CFF outlines", cff, font, "no TrueType outlines"},
      {"bold face with CFF outlines", font, cff, "no TrueType outlines"},
      {"regular face not a font", notAFont, font, "not a TrueType font"},
      {"bold face not a font", font, notAFont, "not a TrueType font"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case keeps the message of one case from satisfying the next.
    LogCapture capture;
    capture.SetQuiet(true);
    FontAtlas atlas;
    EXPECT_FALSE(atlas.Bake(c.regular, c.bold, 48.0f));
    EXPECT_FALSE(atlas.Valid());
    // Where only the bold face is bad, the good regular face must not stay usable either: a failed
    // bake leaves no glyphs at all.
    EXPECT_EQ(atlas.Find(FontFace::Regular, U'1'), nullptr);
    EXPECT_TRUE(capture.ContainsSubstring(c.logged));
  }
}

TEST(FontAtlas, BakeSizeFollowsTheScreenDensity) {
  EXPECT_LT(FontAtlas::BakeSizeFor(0.5f), FontAtlas::BakeSizeFor(1.0f));
  // Density is followed only within limits: a very dense screen stays at 96 or below and a very
  // coarse one at 24 or above.
  EXPECT_LE(FontAtlas::BakeSizeFor(3.0f), 96.0f);
  EXPECT_GE(FontAtlas::BakeSizeFor(0.1f), 24.0f);
}

TEST(PictureAtlas, DrawsACoinAndTwoButtonLooks) {
  const PictureAtlas& p = Pictures();
  const PictureRegion& coin = p.Region(Picture::Coin);
  // The sample lies 20 texels from the exact middle along both axes.
  const Vec4 middle = p.TexelOf(Picture::Coin, coin.Width / 2 + 20, coin.Height / 2 + 20);
  EXPECT_GT(middle.a, 0.99f);
  EXPECT_GT(middle.r, 0.8f);
  EXPECT_LT(middle.b, 0.4f);                           // gold
  EXPECT_LT(p.TexelOf(Picture::Coin, 0, 0).a, 0.01f);  // round: the corner is empty
  const Vec4 enabled = p.TexelOf(Picture::ButtonEnabled, 64, 64);
  const Vec4 disabled = p.TexelOf(Picture::ButtonDisabled, 64, 64);
  // Comparing two channels tests the hue and leaves the exact shade free to change.
  EXPECT_GT(enabled.g - enabled.r, 0.2f);               // green
  EXPECT_LT(std::abs(disabled.g - disabled.r), 0.05f);  // grey
  EXPECT_GT(p.TexelOf(Picture::Glass, 64, 64).a, 0.1f);
  EXPECT_LT(p.TexelOf(Picture::Glass, 64, 64).a, 0.6f);    // see-through
  EXPECT_GT(p.TexelOf(Picture::Finger, 54, 130).a, 0.9f);  // the raised finger
  // Nine-slice stretching needs a border wider than zero, and the nine quads expected in the
  // ImageQuads test depend on it.
  EXPECT_GT(p.Region(Picture::ButtonEnabled).Border, 0.0f);
  // The video badge: a white play triangle in the middle of a red badge.
  const PictureRegion& video = p.Region(Picture::Video);
  const Vec4 play = p.TexelOf(Picture::Video, video.Width / 2, video.Height / 2);
  const Vec4 badge = p.TexelOf(Picture::Video, 12, video.Height / 2);
  // White and red are both strong in the red channel, so green is the one that tells the triangle
  // from the badge.
  EXPECT_GT(play.g, 0.9f);
  EXPECT_GT(badge.r - badge.g, 0.4f);
  EXPECT_GT(badge.a, 0.99f);
}

TEST(RichLabel, TheCoinStandsWhereTheSpriteTagIsAndIsAsTallAsTheLine) {
  ASSERT_TRUE(Font().Valid());
  struct Case {
    const char* text;
    // One flag for each expected run from left to right, so the length is also the expected number
    // of boxes.
    std::vector<bool> runIsSprite;
  };
  // The space in "2000 <sprite=0>" belongs to the text run, so that label has two runs and not
  // three.
  const Case cases[] = {
      {"<sprite=0>", {true}},          {"150<sprite=0>", {false, true}},       {"2000 <sprite=0>", {false, true}},
      {"<sprite=0>50", {true, false}}, {"a<sprite=0>b", {false, true, false}},
  };
  const float line = 60.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextLabel label(c.text);
    UiDrawList list;
    const auto boxes = UiDrawListBuilder(Font(), Pictures()).AddLabel(label, {{0, 0}, {600, 100}}, line, 1.0f, list);
    // The loop indexes both lists by the same number, so a difference in length has to stop the
    // test here.
    ASSERT_EQ(boxes.size(), c.runIsSprite.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_EQ(boxes[i].Sprite, c.runIsSprite[i]);
      if (i > 0) {
        EXPECT_GE(boxes[i].Box.Min.x, boxes[i - 1].Box.Max.x - 0.01f) << "runs go left to right";
      }
      if (boxes[i].Sprite) {
        // A sprite's box is nine tenths of the line size, which is 54 for a line of 60.
        EXPECT_NEAR(boxes[i].Box.Height(), line * 0.9f, 0.01f);
      }
    }
  }
}

TEST(RichLabel, AlignmentPlacesTheLineInItsRectangle) {
  ASSERT_TRUE(Font().Valid());
  // The rectangle is 600 wide with its middle at x = 400. The expected left edges below are worked
  // out from 100, 400 and 700.
  const UiRect rect{{100, 0}, {700, 100}};
  struct Case {
    TextAlign align;
    float expectedLeft;  // as a function of the width, below
  };
  // Adjacent literals join into one string, so the label is a single text run of two characters.
  TextLabel label(
      "\u00F7"
      "3");
  const UiDrawListBuilder builder(Font(), Pictures());
  // Measuring with the same builder and size keeps the test free of the font's real widths. If the
  // width were 80, the left edge would be 360 when centred and 620 when right-aligned.
  const float width = builder.MeasureLine(label.Runs(), true, 60.0f);
  ASSERT_GT(width, 0.0f);
  const Case cases[] = {
      {TextAlign::Left, 100.0f}, {TextAlign::Center, 400.0f - width * 0.5f}, {TextAlign::Right, 700.0f - width}};
  for (const Case& c : cases) {
    label.Align = c.align;
    UiDrawList list;
    const auto boxes = builder.AddLabel(label, rect, 60.0f, 1.0f, list);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NEAR(boxes[0].Box.Min.x, c.expectedLeft, 0.01f);
    EXPECT_EQ(list.QuadCount(), 2u);  // "÷" and "3" both draw
  }
}

TEST(RichLabel, ASpriteIndexPastTheListKeepsItsPlaceButDrawsNothing) {
  ASSERT_TRUE(Font().Valid());
  TextLabel label("1<sprite=3>");
  UiDrawList list;
  const auto boxes = UiDrawListBuilder(Font(), Pictures()).AddLabel(label, {{0, 0}, {600, 100}}, 60.0f, 1.0f, list);
  // The tag still gets a box of its own, but the only quad is that of the digit.
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_EQ(list.QuadCount(), 1u);
}

TEST(ImageQuads, StretchableButtonsUseNineSlicesAndOpacityMultiplies) {
  UiDrawList list;
  const UiDrawListBuilder builder(Font(), Pictures());
  builder.AddImage(UiImage(Picture::ButtonEnabled), {{0, 0}, {400, 150}}, 1.0f, list);
  // Three columns by three rows, so that the corners keep their shape while the rest stretches.
  EXPECT_EQ(list.QuadCount(), 9u);
  list.Clear();
  builder.AddImage(UiImage(Picture::Coin), {{0, 0}, {100, 100}}, 0.5f, list);
  ASSERT_EQ(list.QuadCount(), 1u);
  // Half of 255 is 127.5, so the tolerance of one accepts rounding in either direction.
  EXPECT_NEAR(list.Vertices[0].A, 128, 1);
  list.Clear();
  builder.AddImage(UiImage(Picture::None, {1, 0, 0, 1}), {{0, 0}, {100, 100}}, 0.0f, list);
  EXPECT_EQ(list.QuadCount(), 0u) << "invisible images cost nothing";
}

TEST(WorldLabels, StandAtTheirNodeNearestLastAndSkipWhatIsBehind) {
  ASSERT_TRUE(Font().Valid());
  World world;
  world.GetSystem<UiSystem>();
  CameraState camera;
  camera.Position = {0, 0, 0};
  const Vec2 screen(540, 960);
  // The near node is created first yet must be drawn last, so the order has to come from depth and
  // not from creation.
  Node& near = world.CreateNode("Near");
  near.SetPosition({0, 0, 10});
  near.AddComponent<TextLabel>("+10").FontSize = 1.0f;
  Node& far = world.CreateNode("Far");
  far.SetPosition({0, 0, 40});
  far.AddComponent<TextLabel>("x2").FontSize = 1.0f;
  Node& behind = world.CreateNode("Behind");
  behind.SetPosition({0, 0, -5});
  behind.AddComponent<TextLabel>("-5");

  UiDrawList list;
  UiDrawListBuilder(Font(), Pictures()).BuildWorldLabels(world, camera, screen, list);
  // Two glyphs of "x2" and three of "+10" make the five quads.
  ASSERT_EQ(list.QuadCount(), 5u);  // "x2" then "+10"; nothing of "-5"
  // Far first: its quads are smaller; all sit around the screen's centre.
  const float farHeight = list.Vertices[2].Y - list.Vertices[0].Y;
  // A quad has four vertices, and its vertices 0 and 2 are opposite corners. Quads 0 and 1 are
  // "x2" and quad 2 is the plus sign, so vertex 12 begins the "1", a full-height character like
  // the "x" is not needed to be.
  const float nearHeight = list.Vertices[3 * 4 + 2].Y - list.Vertices[3 * 4].Y;
  EXPECT_LT(farHeight, nearHeight);
  for (const UiVertex& v : list.Vertices) {
    // The nodes lie straight ahead of the camera, so the labels centre on (270, 480). The 150
    // pixels of leeway cover the text's own extent.
    EXPECT_NEAR(v.X, 270.0f, 150.0f);
    EXPECT_NEAR(v.Y, 480.0f, 150.0f);
  }
}

TEST(InterfaceList, DrawsCanvasesInOrderForThePictureSize) {
  World world;
  // The window is four times the picture size on each side, so a layout made for the window would
  // put the corner at (1080, 1920).
  world.GetSystem<Input>().SetScreenSize({1080, 1920});
  Node& canvas = world.CreateNode("Canvas");
  canvas.AddComponent<UiCanvas>();
  Node& panel = canvas.CreateChild("Panel");
  // The panel fills its canvas, so the panel's far corner shows the size the canvas was laid out
  // for.
  panel.AddComponent<RectTransform>().Stretch();
  panel.AddComponent<UiImage>(Picture::None, Vec4(0, 0, 1, 1));
  UiDrawList list;
  UiDrawListBuilder(Font(), Pictures()).BuildInterface(world, {270, 480}, list);
  ASSERT_EQ(list.QuadCount(), 1u);
  EXPECT_FLOAT_EQ(list.Vertices[2].X, 270.0f);  // laid out for the picture, not the window
  EXPECT_FLOAT_EQ(list.Vertices[2].Y, 480.0f);
}

}  // namespace
}  // namespace quiver
