#pragma once
// Renderer: draws a World with GL ES 2 / WebGL 1, then the passes added after it.
//
//   Renderer renderer;                         // a GL context must be current
//   renderer.AddPass("interface", PASS_ORDER_INTERFACE, [&](const RenderFrame& f) { ui.Draw(f); });
//   renderer.Render(world, camera, {width, height, dpr});  // every frame
//   Image shot = renderer.Capture(world, camera, 1080, 1920);  // any frame, any size, offscreen
//
// Order within a frame: sky, opaque batches (mesh + material, lit, fogged), blob shadows on the
// ground, glass far to near, then each RenderPass by order. The camera is the caller's (the camera
// brain's result); the renderer keeps no camera of its own.
//
// What it does not do: text, pictures or the interface (passes do); textures; real shadow maps.
// Not thread-safe; one GL context; destroy the Renderer before the context.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/DrawList.h"
#include "render/GlState.h"
#include "render/Image.h"
#include "render/MeshPages.h"
#include "render/RenderPass.h"
#include "render/ShaderProgram.h"

namespace quiver {

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // False when the shaders could not be built (the log says why); Render then only clears.
  [[nodiscard]] bool Valid() const { return _valid; }
  // "OpenGL ES" contexts (and WebGL) versus desktop GL, told from GL_VERSION.
  [[nodiscard]] bool DesktopGl() const { return _desktopGl; }
  [[nodiscard]] int InstancesPerDraw() const { return _batch; }

  // -- frames --
  // Builds the draw list of world as camera sees it and draws it, then the passes.
  void Render(World& world, const CameraState& camera, const RenderTarget& target);
  // Draws an already built list (the passes too).
  void Draw(World& world, const DrawList& list, const CameraState& camera, const RenderTarget& target);
  // Renders one frame offscreen at the given size and reads it back. Empty when the GPU cannot
  // make the offscreen buffer (logged).
  Image Capture(World& world, const CameraState& camera, int width, int height, float devicePixelRatio = 1.0f);
  // The same with any drawing: draw is called once with an offscreen target of that size.
  Image CaptureWith(int width, int height, float devicePixelRatio,
                    const std::function<void(const RenderTarget&)>& draw);
  // Reads the target's current pixels (e.g. the window's, before swapping).
  static Image ReadPixels(int width, int height);

  // -- passes drawn after the world --
  int AddPass(std::string name, int order, RenderPassFunction pass);  // returns an id for RemovePass
  void RemovePass(int id);
  // Keeps an object (a pass's drawer with GL objects of its own) alive exactly as long as the
  // renderer, so it is freed while the renderer's context is still current. Freed newest first.
  void KeepAlive(std::shared_ptr<void> object) { _keptAlive.push_back(std::move(object)); }
  [[nodiscard]] const DrawList& LastDrawList() const { return _list; }
  // Draw calls of the last frame (world only), for tests and the bench's figures.
  [[nodiscard]] int LastDrawCalls() const { return _drawCalls; }
  // What GL state the renderer and its passes last set (see GlState), kept from frame to frame:
  // whoever changes GL state between frames other than through it calls Gl().Forget().
  [[nodiscard]] GlState& Gl() { return _gl; }

 private:
  struct GpuMesh;
  struct GpuPage;
  static constexpr int VERTEX_BYTES = 32;  // a mesh vertex: position, normal, colour bytes, instance
  struct Pass {
    int Id;
    std::string Name;
    int Order;
    RenderPassFunction Function;
  };

  GpuMesh* MeshFor(const DrawBatch& batch);
  GpuPage& PageBuffers(size_t page);  // made when first asked for
  void DrawSky(const RenderFrame& frame, const EnvironmentSettings& env);
  void DrawBatches(const std::vector<DrawBatch>& batches, const RenderFrame& frame, const EnvironmentSettings& env,
                   bool anyOrder);
  void DrawShadows(const DrawList& list, const RenderFrame& frame);
  void RunPasses(const RenderFrame& frame);

  GlState _gl;  // first: the meshes forget their buffers in it as they go
  bool _valid = false;
  bool _desktopGl = false;
  bool _depth24 = false;
  int _batch = 16;
  int _shadowBatch = 32;
  ShaderProgram _meshProgram;
  ShaderProgram _shadowProgram;
  ShaderProgram _skyProgram;
  // Where each program's uniforms are (Renderer.cpp names them), asked for once when the programs
  // are built: every frame sets them all.
  enum UniformSlot : uint8_t {
    SKY_INVERSE_VIEW_PROJECTION,
    SKY_CAMERA_POSITION,
    SKY_TOP,
    SKY_HORIZON,
    MESH_VIEW_PROJECTION,
    MESH_CAMERA_POSITION,
    MESH_TO_SUN,
    MESH_SUN_COLOR,
    MESH_AMBIENT,
    MESH_FOG_COLOR,
    MESH_FOG,
    MESH_INSTANCES,
    SHADOW_VIEW_PROJECTION,
    SHADOW_CAMERA_POSITION,
    SHADOW_GROUND_Y,
    SHADOW_FOG,
    SHADOW_BLOBS,
    UNIFORM_COUNT
  };
  GLint _at[UNIFORM_COUNT] = {};
  MeshPages _pages;  // before the meshes, which give their space back as they go
  std::vector<std::unique_ptr<GpuPage>> _gpuPages;
  std::vector<std::unique_ptr<GpuMesh>> _builtIn;  // by MeshKind
  // A level has a few dozen custom meshes at most: a short list, found by a scan, costs less than
  // hashing (and the page carries no hash table for it).
  struct CustomMesh {
    const MeshData* Source;
    std::unique_ptr<GpuMesh> Mesh;
  };
  std::vector<CustomMesh> _custom;
  std::unique_ptr<GpuMesh> _sky;
  std::vector<Pass> _passes;
  std::vector<int> _passIds;  // the passes of the frame being drawn
  bool _passesRunning = false;
  std::vector<std::shared_ptr<void>> _keptAlive;
  int _nextPassId = 1;
  DrawList _list;
  std::vector<const DrawBatch*> _order;  // the batches as drawn
  int _drawCalls = 0;
  int64_t _frame = 0;
};

}  // namespace quiver
