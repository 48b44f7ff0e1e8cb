// World labels fade with their depth ahead of the camera: far gate rows fade out instead of piling
// up at the horizon at their minimum size, and a label can thin as the camera comes up to it.

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/World.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"
#include "render/ui/FontAtlas.h"
#include "render/ui/FontFile.h"
#include "render/ui/PictureAtlas.h"
#include "render/ui/UiDrawList.h"

namespace quiver {
namespace {

// Checks the fade of world labels at two levels: AlphaAt as a plain function of depth, for
// explicit bounds and for a label's default ones, then the quads UiDrawListBuilder makes for
// labels placed at known depths. The last test carries the same linear fade through to vertex
// alpha and expects a fully hidden label to add no quads.
struct FadeCase {
  const char* name;
  LabelDistanceFade fade;
  float depth;
  float alpha;
};

TEST(LabelDistanceFade, ShowsFullyBetweenItsFullBoundsAndFadesLinearlyToItsHiddenBounds) {
  // Bounds run near hidden, near full, far full, far hidden. Depth 5 gives (5 - 4) / (6 - 4) =
  // 0.5, and depth 35 gives (40 - 35) / (40 - 30) = 0.5.
  const LabelDistanceFade both{4.0f, 6.0f, 30.0f, 40.0f};
  const LabelDistanceFade off{0.0f, 0.0f, 0.0f, 0.0f};
  const LabelDistanceFade sharp{5.0f, 5.0f, 30.0f, 30.0f};  // hidden bounds not beyond: a cut
  const std::vector<FadeCase> cases = {
      {"nearer than near hidden", both, 3.0f, 0.0f},
      {"half way in from near", both, 5.0f, 0.5f},
      {"at near full", both, 6.0f, 1.0f},
      {"in the middle", both, 20.0f, 1.0f},
      {"at far full", both, 30.0f, 1.0f},
      {"half way out to far", both, 35.0f, 0.5f},
      {"at far hidden", both, 40.0f, 0.0f},
      {"beyond far hidden", both, 500.0f, 0.0f},
      {"both sides off, near", off, 0.5f, 1.0f},
      {"both sides off, far", off, 900.0f, 1.0f},
      {"sharp, just short of near full", sharp, 4.9f, 0.0f},
      {"sharp, at near full", sharp, 5.0f, 1.0f},
      {"sharp, at far full", sharp, 30.0f, 1.0f},
      {"sharp, past far full", sharp, 30.1f, 0.0f},
  };
  for (const FadeCase& c : cases) {
    EXPECT_NEAR(c.fade.AlphaAt(c.depth), c.alpha, 1e-5f) << c.name;
  }
}

TEST(LabelDistanceFade, AWorldLabelHasAFarFadeUnlessToldOtherwise) {
  const LabelDistanceFade fade = TextLabel().Fade;
  EXPECT_FLOAT_EQ(fade.AlphaAt(20.0f), 1.0f);
  EXPECT_FLOAT_EQ(fade.AlphaAt(200.0f), 0.0f);
  EXPECT_FLOAT_EQ(fade.AlphaAt(0.5f), 1.0f) << "no near fade by default";
}

TEST(WorldLabels, FarLabelsFadeOutAndBeyondTheirRangeCostNothing) {
  FontAtlas font;
  font.Bake(LoadFontBytes(FontFace::Regular), LoadFontBytes(FontFace::Bold), 48.0f);
  ASSERT_TRUE(font.Valid()) << "DejaVu Sans missing: install fonts-dejavu-core";
  const PictureAtlas pictures;
  CameraState camera;
  // With the camera at the origin, a label's z serves directly as its depth in the fade.
  camera.Position = {0, 0, 0};
  const LabelDistanceFade fade{0.0f, 0.0f, 20.0f, 40.0f};
  struct Placed {
    float z;
    int alpha;  // expected vertex alpha, -1: no quads at all
  };
  // At 30 the alpha is (40 - 30) / (40 - 20) = 0.5, or 127.5 of 255, so the check below allows a
  // difference of 1 for rounding; 45 lies past the hidden bound of 40.
  const std::vector<Placed> labels = {{10.0f, 255}, {30.0f, 128}, {45.0f, -1}};
  for (const Placed& p : labels) {
    // A new world and list for each depth keep the quad count to this one label.
    World world;
    world.GetSystem<UiSystem>();
    Node& node = world.CreateNode("Label");
    node.SetPosition({0, 0, p.z});
    TextLabel& label = node.AddComponent<TextLabel>("x2", 1.0f);
    label.Fade = fade;
    UiDrawList list;
    UiDrawListBuilder(font, pictures).BuildWorldLabels(world, camera, {540, 960}, list);
    if (p.alpha < 0) {
      EXPECT_EQ(list.QuadCount(), 0u) << "at " << p.z;
      continue;
    }
    // One quad for each of the two characters; stopping here on a wrong count also keeps the
    // vertex loop from passing on an empty list.
    ASSERT_EQ(list.QuadCount(), 2u) << "at " << p.z;
    for (const UiVertex& v : list.Vertices) EXPECT_NEAR(v.A, p.alpha, 1) << "at " << p.z;
  }
}

}  // namespace
}  // namespace quiver
