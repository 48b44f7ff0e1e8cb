#pragma once
// Offscreen pictures of the interface for tests: an offscreen GL context with the renderer and the
// interface renderer, a Shoot that draws a World's interface into a picture (and writes it to the
// folder an environment variable names, for a person to look at), and Share, which reads a
// picture by region: the share of the pixels of a node's screen rectangle (as the last drawing
// laid it out) that pass a test. Screen rectangles have y up from the bottom; a picture's rows run
// down from the top.
//
//   InterfacePictures pictures;
//   if (!pictures.Open()) GTEST_SKIP() << "no offscreen GL on this machine";
//   const Image image = pictures.Shoot(world, 540, 960, "QUIVER_POPUP_SHOTS", "popup-won.png");
//   EXPECT_GT(Share(image, button, IsGreen), 0.4f);

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/camera/CameraState.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "host/headless/OffscreenGlContext.h"
#include "render/Gl.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "render/ui/UiRenderer.h"

namespace quiver::testing {

class InterfacePictures {
 public:
  ~InterfacePictures() {
    // The GL objects go while their context is still there.
    _ui.reset();
    _renderer.reset();
  }

  // Makes the context and the renderers; false where the machine has no offscreen GL.
  bool Open() {
    _gl = OffscreenGlContext::Create();
    if (!_gl) return false;
    _gl->MakeCurrent();
    _renderer = std::make_unique<Renderer>();
    _ui = std::make_unique<UiRenderer>();
    return true;
  }

  // world's interface on black, width x height; written to $folderVariable/fileName when set.
  Image Shoot(World& world, int width, int height, const char* folderVariable, const char* fileName) {
    Image image = _renderer->CaptureWith(width, height, 1.0f, [&](const RenderTarget& target) {
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      _ui->Draw(world, CameraState{}, target);
    });
    if (const char* folder = std::getenv(folderVariable)) WritePng(image, std::string(folder) + "/" + fileName);
    return image;
  }

 private:
  std::unique_ptr<OffscreenGlContext> _gl;
  std::unique_ptr<Renderer> _renderer;
  std::unique_ptr<UiRenderer> _ui;
};

template <class Test>
float Share(const Image& image, const Node& node, Test test) {
  const UiRect rect = node.GetComponent<RectTransform>()->ScreenRect();
  int hits = 0, total = 0;
  for (int y = static_cast<int>(rect.Min.y); y < static_cast<int>(rect.Max.y); ++y) {
    for (int x = static_cast<int>(rect.Min.x); x < static_cast<int>(rect.Max.x); ++x) {
      ++total;
      if (test(image.At(x, image.Height - 1 - y))) ++hits;
    }
  }
  return total ? static_cast<float>(hits) / static_cast<float>(total) : 0.0f;
}

}  // namespace quiver::testing
