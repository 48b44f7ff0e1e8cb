// The interface on the GPU: a picture drawn offscreen shows the canvas's panel, its label's text and
// the inline coin in the right places. Regions and colours, not golden images.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "host/headless/OffscreenGlContext.h"
#include "render/Gl.h"
#include "render/Renderer.h"
#include "render/ui/UiRenderer.h"

namespace quiver {
namespace {

constexpr int WIDTH = 270;
constexpr int HEIGHT = 480;

// The share of pixels of an image region (x, y from the bottom left, half open) that pass a test.
template <class Test>
float Share(const Image& image, int x0, int y0, int x1, int y1, Test test) {
  int hits = 0, total = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      ++total;
      if (test(image.At(x, image.Height - 1 - y))) ++hits;
    }
  }
  return total ? static_cast<float>(hits) / static_cast<float>(total) : 0.0f;
}

bool IsRed(Rgba c) { return c.R > 200 && c.G < 60 && c.B < 60; }
bool IsWhite(Rgba c) { return c.R > 200 && c.G > 200 && c.B > 200; }
bool IsGold(Rgba c) { return c.R > 200 && c.G > 140 && c.B < 90; }
bool IsBlack(Rgba c) { return c.R < 20 && c.G < 20 && c.B < 20; }

// An offscreen GL context, a renderer and a world with one canvas the size of the test screen.
class UiDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    gl = OffscreenGlContext::Create();
    if (!gl) GTEST_SKIP() << "no offscreen GL on this machine";
    gl->MakeCurrent();
    renderer = std::make_unique<Renderer>();
    ui = std::make_unique<UiRenderer>();
    world.GetSystem<Input>().SetScreenSize({WIDTH, HEIGHT});
    canvas = &world.CreateNode("Canvas");
    canvas->AddComponent<UiCanvas>();
  }

  // Both renderers are made once the context is current; declared in this order, the world and the
  // interface go before the renderer and the renderer before its context.
  std::unique_ptr<OffscreenGlContext> gl;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<UiRenderer> ui;
  World world;
  Node* canvas = nullptr;
};

TEST_F(UiDrawing, APanelItsLabelAndTheInlineCoinReachThePicture) {
  // A red bottom half; a label across the top half reading "÷7" and the coin.
  Node& panel = canvas->CreateChild("Panel");
  panel.AddComponent<RectTransform>().Stretch({0, 0, 0, 960});
  panel.AddComponent<UiImage>(Picture::None, Vec4(1, 0, 0, 1));
  Node& caption = canvas->CreateChild("Caption");
  caption.AddComponent<RectTransform>().Stretch({0, 0, 960, 0});
  TextLabel& label = caption.AddComponent<TextLabel>(
      "\u00F7"
      "7<sprite=0>",
      400.0f);
  label.Color = Vec4(1.0f);
  // A faded-out image over everything draws nothing.
  Node& hidden = canvas->CreateChild("Hidden");
  hidden.AddComponent<RectTransform>().Stretch();
  hidden.AddComponent<UiImage>(Picture::None, Vec4(0, 1, 0, 1));
  hidden.AddComponent<FadeGroup>().Alpha = 0.0f;

  const Image image = renderer->CaptureWith(WIDTH, HEIGHT, 1.0f, [&](const RenderTarget& target) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ui->Draw(world, CameraState{}, target);
  });
  ASSERT_FALSE(image.Empty());
  if (const char* shot = std::getenv("QUIVER_UI_TEST_SHOT")) WritePng(image, shot);
  EXPECT_GT(Share(image, 0, 0, WIDTH, HEIGHT / 2 - 2, IsRed), 0.99f);
  const int top = HEIGHT / 2 + 2;
  EXPECT_GT(Share(image, 0, 320, WIDTH / 2, 400, IsWhite), 0.1f) << "the text, on the middle line of the top half";
  EXPECT_GT(Share(image, WIDTH / 2, top, WIDTH, HEIGHT, IsGold), 0.03f) << "the coin, right of the text";
  EXPECT_LT(Share(image, 0, top, WIDTH / 3, HEIGHT, IsGold), 0.001f);
  EXPECT_GT(Share(image, 0, top, WIDTH, HEIGHT, IsBlack), 0.3f) << "the background shows between the glyphs";
  EXPECT_EQ(ui->LastDrawCalls(), 1);
}

// The world labels and the interface share one vertex buffer, each in a range of its own, and the
// interface's arrays stay pointed at it from frame to frame: labels outgrowing their range move the
// interface's, which must still draw whole in that frame and the steady ones after it.
TEST_F(UiDrawing, TheInterfaceStaysWholeWhenTheWorldLabelsOutgrowTheirRoom) {
  ui->Install(*renderer);
  Node& panel = canvas->CreateChild("Panel");
  panel.AddComponent<RectTransform>().Stretch({0, 0, 0, 960});
  panel.AddComponent<UiImage>(Picture::None, Vec4(1, 0, 0, 1));
  Node& sign = world.CreateNode("Sign");
  sign.SetLocalPosition(Vec3(0, 7, 0));
  TextLabel& label = sign.AddComponent<TextLabel>("1", 1.0f);
  label.Color = Vec4(1.0f);
  const CameraState camera;

  const struct {
    const char* Name;
    std::string Text;
  } steps[] = {{"a short label", "1"}, {"labels outgrowing their room", std::string(300, '8')}, {"a steady frame", ""},
               {"short again", "1"}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.Name);
    const Image image = renderer->CaptureWith(WIDTH, HEIGHT, 1.0f, [&](const RenderTarget& target) {
      // Two frames into one picture: the second draws from what the first left in GL.
      if (!step.Text.empty()) label.Text = step.Text;
      renderer->Render(world, camera, target);
      renderer->Render(world, camera, target);
    });
    ASSERT_FALSE(image.Empty());
    EXPECT_GT(Share(image, 0, 0, WIDTH, HEIGHT / 2 - 2, IsRed), 0.99f);
    EXPECT_GT(Share(image, 0, HEIGHT / 2 + 2, WIDTH, HEIGHT, IsWhite), 0.005f) << "the label, above the panel";
  }
}

bool SameVertices(const UiDrawList& a, const UiDrawList& b) {
  return a.Vertices.size() == b.Vertices.size() &&
         (a.Vertices.empty() ||
          std::memcmp(a.Vertices.data(), b.Vertices.data(), a.Vertices.size() * sizeof(UiVertex)) == 0);
}

// Each pass keeps last frame's quads and lays out again only what changed: whatever changed since
// the last frame, the picture and the interface's quads must be those of a renderer drawing the
// frame for the first time.
TEST_F(UiDrawing, KeptQuadsAreDrawnAgainWhereverTheFrameChanged) {
  ui->Install(*renderer);
  Node& panel = canvas->CreateChild("Panel");
  panel.AddComponent<RectTransform>().Stretch({0, 0, 0, 960});
  UiImage& panelImage = panel.AddComponent<UiImage>(Picture::Panel, Vec4(1, 0, 0, 1));
  Node& counter = canvas->CreateChild("Counter");
  counter.AddComponent<RectTransform>().Stretch({0, 0, 960, 600});
  TextLabel& counterLabel = counter.AddComponent<TextLabel>("12<sprite=0>", 120.0f);
  Node& hint = canvas->CreateChild("Hint");
  hint.AddComponent<RectTransform>().PinTo({0.5f, 0.5f}, {0, -200}, {300, 300});
  hint.AddComponent<UiImage>(Picture::Finger);
  FadeGroup& hintFade = hint.AddComponent<FadeGroup>();
  Node& popup = canvas->CreateChild("Popup");
  popup.AddComponent<RectTransform>().PinTo({0.5f, 0.5f}, {0, 0}, {800, 500});
  popup.AddComponent<UiImage>(Picture::Panel, Vec4(0, 0, 1, 1));
  popup.AddComponent<TextLabel>("Level 2", 100.0f);
  popup.SetActive(false);
  Node& sign = world.CreateNode("Sign");
  sign.SetLocalPosition(Vec3(0, 7, 0));
  TextLabel& signLabel = sign.AddComponent<TextLabel>("x2", 1.0f);
  CameraState camera;

  int width = WIDTH, height = HEIGHT, bufferHeight = 0;
  const struct {
    const char* Name;
    std::function<void()> Change;
  } steps[] = {
      {"the first frame", [] {}},
      {"a frame like the last", [] {}},
      {"the counter's text", [&] { counterLabel.Text = "13<sprite=0>"; }},
      {"the counter gaining a digit (the quads after it move)", [&] { counterLabel.Text = "130<sprite=0>"; }},
      {"the counter's colour", [&] { counterLabel.Color = Vec4(1, 1, 0, 1); }},
      {"the panel's colour", [&] { panelImage.Color = Vec4(0, 1, 0, 1); }},
      {"the hint fading", [&] { hintFade.Alpha = 0.5f; }},
      {"the hint gone (a piece fewer)", [&] { hintFade.Alpha = 0.0f; }},
      {"a popup appearing", [&] { popup.SetActive(true); }},
      {"the popup leaving and the hint back", [&] { popup.SetActive(false), hintFade.Alpha = 1.0f; }},
      {"the counter moving", [&] { counter.GetComponent<RectTransform>()->SetAnchoredPosition({0, -100}); }},
      {"the sign moving", [&] { sign.SetLocalPosition(Vec3(1, 6, 0)); }},
      {"the sign's text", [&] { signLabel.Text = "+10"; }},
      {"the camera moving", [&] { camera.Position.y += 1.0f; }},
      {"a screen turned on its side", [&] { width = HEIGHT, height = WIDTH; }},
      {"a denser screen", [&] { width = 720, height = 1280; }},
      {"a drawing buffer of half the pixels (the glyphs baked again)", [&] { bufferHeight = height / 2; }},
      {"the whole buffer again", [&] { bufferHeight = 0; }},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.Name);
    step.Change();
    world.GetSystem<Input>().SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
    const auto draw = [&](Renderer& drawer) {
      return drawer.CaptureWith(width, height, 1.0f, [&](const RenderTarget& target) {
        RenderTarget scaled = target;
        if (bufferHeight > 0) {
          scaled.BufferWidth = width / 2;
          scaled.BufferHeight = bufferHeight;
        }
        drawer.Render(world, camera, scaled);
      });
    };
    const Image kept = draw(*renderer);
    Renderer freshRenderer;
    UiRenderer freshUi;
    freshUi.Install(freshRenderer);
    const Image fresh = draw(freshRenderer);
    ASSERT_FALSE(kept.Empty());
    EXPECT_TRUE(SameVertices(ui->LastList(), freshUi.LastList()));
    EXPECT_TRUE(kept.Pixels == fresh.Pixels);
  }
}

}  // namespace
}  // namespace quiver
