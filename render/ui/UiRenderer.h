#pragma once
// UiRenderer: draws the world labels and the interface after the world, with GL ES 2 / WebGL 1.
//
//   UiRenderer ui;                    // a GL context must be current; destroy it before the context
//   ui.Install(renderer);             // adds its two passes (world labels, interface)
//   // or, drawing by hand after the world:  ui.Draw(world, camera, target);
//
// At the first frame (and whenever the canvas scale moves the bake size) it bakes the font atlas
// from DejaVu Sans (see FontFile.h for where the bytes come from) and uploads it with the picture
// atlas. All quads of a pass go out in one draw call (two triangles a quad, no index list, so the
// world's index buffer stays bound from frame to frame). Both passes keep their
// vertices in one buffer, each in a range of its own, and send only the vertices that changed
// since their last frame; the interface's attribute slots are its own (ShaderProgram.h), so they
// stay pointed at that buffer from frame to frame. Each pass keeps its quads of the last frame
// piece by piece (UiPieceCache): only the pieces whose inputs changed are laid out again, and only
// their vertices are compared with what the buffer holds.
//
// Destroying it while its renderer draws on: call renderer.Gl().Forget() afterwards (its arrays
// are switched off, and its buffers' names may come back for others).

#include <memory>

#include "render/RenderPass.h"
#include "render/GlState.h"
#include "render/ShaderProgram.h"
#include "render/ui/FontAtlas.h"
#include "render/ui/PictureAtlas.h"
#include "render/ui/UiDrawList.h"
#include "render/ui/UiPieceCache.h"

namespace quiver {

class Renderer;

class UiRenderer {
 public:
  UiRenderer();
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Adds the passes at PASS_ORDER_WORLD_LABELS and PASS_ORDER_INTERFACE. Keep this object alive
  // while the renderer draws (or destroy the renderer first): the passes call back into it.
  void Install(Renderer& renderer);

  // The two passes by hand: world labels, then the interface.
  void Draw(World& world, const CameraState& camera, const RenderTarget& target);
  void DrawWorldLabels(const RenderFrame& frame);
  void DrawInterface(const RenderFrame& frame);

  [[nodiscard]] const FontAtlas& Font() const { return _font; }
  [[nodiscard]] const PictureAtlas& Pictures() const { return _pictures; }
  // The list of the pass drawn last.
  [[nodiscard]] const UiDrawList& LastList() const { return *_last; }
  [[nodiscard]] int LastDrawCalls() const { return _drawCalls; }

 private:
  // A pass's list and what of it is on the GPU.
  struct Layer {
    UiDrawList List;
    UiPieceCache Pieces;             // last frame's quads, piece by piece
    bool Sent = false;               // Uploaded holds List (as drawn last time)
    std::vector<UiVertex> Uploaded;  // its range's contents
    size_t First = 0;     // where its range starts in the shared buffer, in the list's vertices (a whole quad)
    size_t Capacity = 0;  // the list's vertices its range holds (four a quad, six corners on the GPU)
  };

  GlState& StateFor(const RenderFrame& frame);
  void Prepare(GlState& gl, const RenderTarget& target);
  // Sends what of layer's list differs from its range; only vertices from..to can (see UiPieceCache).
  void Upload(GlState& gl, Layer& layer, size_t from, size_t to);
  void Grow(GlState& gl, size_t layer, size_t vertices);
  void Submit(GlState& gl, const RenderTarget& target, Layer& layer);

  bool _valid = false;
  bool _fontLoaded = false;
  std::vector<uint8_t> _regularBytes;
  std::vector<uint8_t> _boldBytes;
  FontAtlas _font;
  PictureAtlas _pictures;
  int _uploadedFont = -1;
  ShaderProgram _program;
  unsigned _pictureTexture = 0;
  unsigned _fontTexture = 0;
  unsigned _vertexBuffer = 0;  // both layers' vertices
  bool _samplersSet = false;
  Layer _layers[2];  // world labels, interface
  std::vector<UiVertex> _corners;  // the quads being sent, as six corners each
  const UiDrawList* _last = &_layers[1].List;
  GlState _ownGl;  // when drawn by hand
  int _drawCalls = 0;
};

}  // namespace quiver
