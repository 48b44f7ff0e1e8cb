#include "render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/core/SortKeepingOrder.h"
#include "engine/graphics/MeshBuilder.h"
#include "engine/scene/World.h"
#include "render/CameraMatrices.h"
#include "render/Shaders.h"

namespace quiver {
// [SECTION] meshes on the GPU

// A page's two buffers: meshes are written into their ranges as they come, and every mesh of the
// page draws with the same bindings. The buffers grow with what the page holds (making them as
// large as a page may grow would cost the first frame its time), from the copy kept here.
struct Renderer::GpuPage {
  GLuint Vertices = 0;
  GLuint Indices = 0;
  size_t VertexRoom = 0;  // what the buffers hold now, in vertices and indices
  size_t IndexRoom = 0;
  std::vector<PageVertex> VertexData;  // the buffers' contents, for growing them
  std::vector<uint16_t> IndexData;
};

namespace {

// Writes items into the page's copy at first, and into buffer (its store grown when they do not
// fit: to twice its size at least, at most limit). The buffer is bound to target through bind.
template <class T, class Bind>
void Store(std::vector<T>& copy, size_t& room, size_t limit, GLenum target, const Bind& bind, size_t first,
           const std::vector<T>& items) {
  if (items.empty()) return;
  const size_t end = first + items.size();
  if (copy.size() < end) copy.resize(end);
  std::copy(items.begin(), items.end(), copy.begin() + static_cast<std::ptrdiff_t>(first));
  bind();
  if (end > room) {
    room = std::min(std::max({end, room * 2, static_cast<size_t>(4096)}), std::max(limit, end));
    glBufferData(target, static_cast<GLsizeiptr>(room * sizeof(T)), nullptr, GL_STATIC_DRAW);
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(copy.size() * sizeof(T)), copy.data());
  } else {
    glBufferSubData(target, static_cast<GLintptr>(first * sizeof(T)), static_cast<GLsizeiptr>(items.size() * sizeof(T)),
                    items.data());
  }
}

}  // namespace

// A mesh stored Copies times over in its page's range; vertex k of copy c carries c as its
// instance number, so one draw call of n copies draws n placements.
struct Renderer::GpuMesh {
  size_t Page = 0;
  int Copies = 0;
  GLsizei IndicesPerCopy = 0;
  uintptr_t FirstIndexByte = 0;
  GLint FirstVertex = 0;  // in the page (for drawing without indices)
  std::weak_ptr<const MeshData> Source;  // custom meshes: gone or changed means upload again
  uint32_t Revision = 0;
  int64_t LastUsed = 0;
  Renderer& Owner;

  // As many copies as asked for that fit one page.
  static int CopiesFitting(size_t count, int copies) {
    return std::max(1, std::min(copies, static_cast<int>(MeshPages::VERTICES_PER_PAGE / std::max<size_t>(count, 1))));
  }

  GpuMesh(Renderer& owner, const MeshData& mesh, int copies) : Owner(owner) {
    const size_t count = mesh.Positions.size();
    Copies = CopiesFitting(count, copies);
    IndicesPerCopy = static_cast<GLsizei>(mesh.Indices.size());
    Revision = mesh.Revision;
    const size_t vertexCount = std::max<size_t>(count, 1) * static_cast<size_t>(Copies);
    const MeshPages::Range range = owner._pages.Place(vertexCount, mesh.Indices.size() * static_cast<size_t>(Copies));
    Page = range.Page;
    FirstVertex = static_cast<GLint>(range.FirstVertex);
    FirstIndexByte = range.FirstIndex * sizeof(uint16_t);
    std::vector<PageVertex> vertices;
    std::vector<uint16_t> indices;
    WritePageCopies(mesh, Copies, range.FirstVertex, vertices, indices);
    GpuPage& page = owner.PageBuffers(range.Page);
    GlState& gl = owner._gl;
    Store(page.VertexData, page.VertexRoom, MeshPages::VERTICES_PER_PAGE, GL_ARRAY_BUFFER,
          [&] { gl.BindArrayBuffer(page.Vertices); }, range.FirstVertex, vertices);
    Store(page.IndexData, page.IndexRoom, owner._pages.IndexCapacity(range.Page), GL_ELEMENT_ARRAY_BUFFER,
          [&] { gl.BindElementBuffer(page.Indices); }, range.FirstIndex, indices);
  }
  ~GpuMesh() {
    if (!Owner._pages.Release(Page)) return;
    // The page is empty: its buffers stay, as large as they grew, for the next meshes.
    GpuPage& page = *Owner._gpuPages[Page];
    page.VertexData.clear();
    page.IndexData.clear();
  }
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  // Points the attributes of mask at this mesh's page; the caller enables the arrays it draws
  // with, once for all its meshes (on the web each GL call is a call out to the page). Meshes of
  // one page point at the same place, so moving between them sets nothing.
  void Bind(uint32_t mask) const {
    const GpuPage& page = *Owner._gpuPages[Page];
    GlState& gl = Owner._gl;
    gl.BindElementBuffer(page.Indices);
    constexpr GLsizei STRIDE = VERTEX_BYTES;
    const GLuint buffer = page.Vertices;
    gl.AttributePointer(buffer, ATTRIBUTE_POSITION, 3, GL_FLOAT, false, STRIDE, 0);
    if (mask & (1u << ATTRIBUTE_NORMAL)) gl.AttributePointer(buffer, ATTRIBUTE_NORMAL, 3, GL_FLOAT, false, STRIDE, 12);
    if (mask & (1u << ATTRIBUTE_COLOR)) {
      gl.AttributePointer(buffer, ATTRIBUTE_COLOR, 4, GL_UNSIGNED_BYTE, true, STRIDE, 24);
    }
    gl.AttributePointer(buffer, ATTRIBUTE_INSTANCE, 1, GL_FLOAT, false, STRIDE, 28);
  }
};

Renderer::GpuPage& Renderer::PageBuffers(size_t page) {
  while (_gpuPages.size() <= page) {
    auto buffers = std::make_unique<GpuPage>();
    GLuint names[2] = {0, 0};
    glGenBuffers(2, names);
    buffers->Vertices = names[0];
    buffers->Indices = names[1];
    _gpuPages.push_back(std::move(buffers));
  }
  return *_gpuPages[page];
}

// [SECTION] set-up

Renderer::Renderer() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!version) {
    Log::Error("Renderer: no GL context is current; create the window or offscreen context first");
    return;
  }
  _desktopGl = std::strncmp(version, "OpenGL ES", 9) != 0;
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  _depth24 = _desktopGl || (extensions && std::strstr(extensions, "GL_OES_depth24"));

  // Each instance takes four vec4 uniforms (its placement's rows and its colour); keep a dozen for
  // the camera and light.
  GLint vectors = 0;
  glGetIntegerv(GL_MAX_VERTEX_UNIFORM_VECTORS, &vectors);
  if (glGetError() != GL_NO_ERROR || vectors <= 0) {
    GLint components = 0;
    glGetIntegerv(0x8B4A /* GL_MAX_VERTEX_UNIFORM_COMPONENTS */, &components);
    vectors = components / 4;
  }
  if (vectors <= 0) vectors = 128;  // the least GL ES 2 promises
  _batch = std::clamp((vectors - 12) / 4, 8, 64);
  _shadowBatch = std::clamp(vectors - 12, 8, 128);

  const std::string defines =
      "#define BATCH " + std::to_string(_batch) + "\n#define SHADOW_BATCH " + std::to_string(_shadowBatch) + "\n";
  // All three start before any is waited for (see ShaderProgram::Start).
  _meshProgram.Start("mesh", _desktopGl, defines, shaders::MESH_VERTEX, shaders::MESH_FRAGMENT);
  _shadowProgram.Start("shadow", _desktopGl, defines, shaders::SHADOW_VERTEX, shaders::SHADOW_FRAGMENT);
  _skyProgram.Start("sky", _desktopGl, defines, shaders::SKY_VERTEX, shaders::SKY_FRAGMENT);
  const bool meshBuilt = _meshProgram.Finish();
  const bool shadowBuilt = _shadowProgram.Finish();
  const bool skyBuilt = _skyProgram.Finish();
  _valid = meshBuilt && shadowBuilt && skyBuilt;
  if (_valid) {
    // In the order of Renderer::UniformSlot.
    static constexpr const char* NAMES[UNIFORM_COUNT] = {
        "u_inverseViewProjection", "u_cameraPosition", "u_top", "u_horizon",
        "u_viewProjection", "u_cameraPosition", "u_toSun", "u_sunColor", "u_ambient", "u_fogColor", "u_fog", "u_instances",
        "u_viewProjection", "u_cameraPosition", "u_groundY", "u_fog", "u_blobs"};
    for (int k = 0; k < UNIFORM_COUNT; ++k) {
      const ShaderProgram& program = k < MESH_VIEW_PROJECTION      ? _skyProgram
                                     : k < SHADOW_VIEW_PROJECTION ? _meshProgram
                                                                  : _shadowProgram;
      _at[k] = program.Uniform(NAMES[k]);
    }
  }

  // The shapes and the sky fill the first page: its buffers are made at their size at once, not
  // grown shape by shape.
  std::vector<MeshData> shapes;
  size_t vertices = 3, indices = 0;
  const auto copiesOf = [this](int k) { return static_cast<MeshKind>(k) == MeshKind::Quad ? _shadowBatch : _batch; };
  for (int k = 0; k < BUILT_IN_MESH_COUNT; ++k) {
    const MeshData& shape = shapes.emplace_back(mesh::BuiltIn(static_cast<MeshKind>(k)));
    const auto copies = static_cast<size_t>(GpuMesh::CopiesFitting(shape.Positions.size(), copiesOf(k)));
    vertices += std::max<size_t>(shape.Positions.size(), 1) * copies;
    indices += shape.Indices.size() * copies;
  }
  GpuPage& first = PageBuffers(0);
  first.VertexRoom = std::min(vertices, MeshPages::VERTICES_PER_PAGE);
  first.IndexRoom = std::min(indices, MeshPages::INDICES_PER_PAGE);
  _gl.BindArrayBuffer(first.Vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(first.VertexRoom * sizeof(PageVertex)), nullptr, GL_STATIC_DRAW);
  _gl.BindElementBuffer(first.Indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(first.IndexRoom * sizeof(uint16_t)), nullptr,
               GL_STATIC_DRAW);
  for (int k = 0; k < BUILT_IN_MESH_COUNT; ++k) _builtIn.push_back(std::make_unique<GpuMesh>(*this, shapes[k], copiesOf(k)));
  // One triangle over the whole screen, in the shapes' page: the sky, the shapes and their
  // shadows all draw from one set of attribute pointers.
  MeshData sky;
  sky.Positions = {Vec3(-1, -1, 0), Vec3(3, -1, 0), Vec3(-1, 3, 0)};
  _sky = std::make_unique<GpuMesh>(*this, sky, 1);
  Log::Info("Renderer: ", version, ", ", _batch, " instances per draw",
            _valid ? "" : " (shaders failed: drawing nothing)");
}

Renderer::~Renderer() {
  _passes.clear();
  while (!_keptAlive.empty()) _keptAlive.pop_back();
  _custom.clear();
  _builtIn.clear();
  _sky.reset();
  for (const auto& page : _gpuPages) {
    _gl.ForgetBuffer(page->Vertices);
    _gl.ForgetBuffer(page->Indices);
    const GLuint buffers[2] = {page->Vertices, page->Indices};
    glDeleteBuffers(2, buffers);
  }
}

// [SECTION] passes

int Renderer::AddPass(std::string name, int order, RenderPassFunction pass) {
  const int id = _nextPassId++;
  _gl.Forget();
  auto at = std::upper_bound(_passes.begin(), _passes.end(), order, [](int o, const Pass& p) { return o < p.Order; });
  _passes.insert(at, Pass{id, std::move(name), order, std::move(pass)});
  return id;
}

void Renderer::RemovePass(int id) {
  std::erase_if(_passes, [id](const Pass& p) { return p.Id == id; });
}

void Renderer::RunPasses(const RenderFrame& frame) {
  // Passes may add or remove passes: walk a snapshot of the ids (a kept list: no memory asked for
  // in a steady frame; a picture drawn from inside a pass takes its own).
  std::vector<int> nested;
  std::vector<int>& ids = _passesRunning ? nested : _passIds;
  const bool outermost = !_passesRunning;
  _passesRunning = true;
  ids.clear();
  for (const Pass& p : _passes) ids.push_back(p.Id);
  for (size_t i = 0; i < ids.size(); ++i) {
    const int id = ids[i];
    auto it = std::find_if(_passes.begin(), _passes.end(), [id](const Pass& p) { return p.Id == id; });
    if (it == _passes.end() || !it->Function) continue;
    _gl.Framebuffer(frame.Target.Framebuffer);
    _gl.Viewport(0, 0, frame.Target.ViewportWidth(), frame.Target.ViewportHeight());
    _gl.Set(GL_BLEND, true);
    _gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    _gl.Set(GL_DEPTH_TEST, false);
    _gl.DepthMask(false);
    _gl.Set(GL_CULL_FACE, false);
    _gl.Set(GL_SCISSOR_TEST, false);
    RenderPassFunction function = it->Function;  // shared: the pass may remove itself
    function(frame);
  }
  if (outermost) _passesRunning = false;
}

// [SECTION] drawing

Renderer::GpuMesh* Renderer::MeshFor(const DrawBatch& batch) {
  if (batch.Kind != MeshKind::Custom) return _builtIn[static_cast<size_t>(batch.Kind)].get();
  // A custom mesh is stored as many times as its batch has instances (rounded up to a power of
  // two, at most a draw's worth): a level's road drawn once takes one copy of its page, not a
  // draw's worth. A batch that later has more instances stores it again with more copies.
  const size_t vertices = std::max<size_t>(batch.Mesh->Positions.size(), 1);
  const size_t fit = MeshPages::VERTICES_PER_PAGE / vertices;
  size_t wanted = 1;
  while (wanted < batch.Instances.size() && wanted < static_cast<size_t>(_batch)) wanted *= 2;
  wanted = std::min({wanted, static_cast<size_t>(_batch), fit});
  auto found = std::find_if(_custom.begin(), _custom.end(),
                           [&](const CustomMesh& custom) { return custom.Source == batch.Mesh.get(); });
  if (found == _custom.end()) found = _custom.insert(_custom.end(), CustomMesh{batch.Mesh.get(), nullptr});
  std::unique_ptr<GpuMesh>& slot = found->Mesh;
  if (!slot || slot->Source.lock() != batch.Mesh || slot->Revision != batch.Mesh->Revision ||
      static_cast<size_t>(slot->Copies) < wanted) {
    const int copies = std::max(static_cast<int>(wanted), slot && slot->Source.lock() == batch.Mesh ? slot->Copies : 1);
    slot = std::make_unique<GpuMesh>(*this, *batch.Mesh, copies);
    slot->Source = batch.Mesh;
  }
  slot->LastUsed = _frame;
  return slot.get();
}

void Renderer::DrawSky(const RenderFrame& frame, const EnvironmentSettings& env) {
  const Mat4 inverse = glm::inverse(frame.ViewProjection);
  // Below the horizon the sky is its horizon colour, which the clear has already laid down: only
  // the pixels above it are drawn (on a software renderer the sky is a whole screen of fragments).
  PixelBox box;
  if (!SkyBox(inverse, frame.Camera.Position, frame.Target.ViewportWidth(), frame.Target.ViewportHeight(), box)) {
    return;
  }
  const bool whole = box.Width == frame.Target.ViewportWidth() && box.Height == frame.Target.ViewportHeight();
  _gl.Set(GL_SCISSOR_TEST, !whole);
  if (!whole) _gl.Scissor(box.X, box.Y, box.Width, box.Height);
  // With the depth test off nothing is written to depth either: the mask stays as the clear
  // left it, for the shapes drawn next.
  _gl.Set(GL_DEPTH_TEST, false);
  _gl.Set(GL_BLEND, false);
  _gl.UseProgram(_skyProgram.Id());
  _skyProgram.SetMatrix(_at[SKY_INVERSE_VIEW_PROJECTION], glm::value_ptr(inverse));
  _skyProgram.SetFloats(_at[SKY_CAMERA_POSITION], 3, glm::value_ptr(frame.Camera.Position));
  _skyProgram.SetFloats(_at[SKY_TOP], 3, glm::value_ptr(env.SkyTopColor));
  _skyProgram.SetFloats(_at[SKY_HORIZON], 3, glm::value_ptr(env.SkyHorizonColor));
  // Every array stays on, pointing into the page the shapes draw from next (the sky reads only
  // the position): nothing is switched off here to be switched on again for them.
  _gl.Attributes(WORLD_ATTRIBUTES, INTERFACE_ATTRIBUTES);
  _sky->Bind(WORLD_ATTRIBUTES);
  glDrawArrays(GL_TRIANGLES, _sky->FirstVertex, 3);
  _gl.Set(GL_SCISSOR_TEST, false);
}

void Renderer::DrawBatches(const std::vector<DrawBatch>& batches, const RenderFrame& frame,
                           const EnvironmentSettings& env, bool anyOrder) {
  if (batches.empty()) return;
  // Opaque batches may go in any order (the depth test sorts them out): those of one mesh go
  // together, so its buffers and attribute pointers are set once. Glass keeps its far-to-near order.
  _order.clear();
  for (const DrawBatch& batch : batches) _order.push_back(&batch);
  if (anyOrder) {
    SortKeepingOrder(_order, [](const DrawBatch* a, const DrawBatch* b) {
      if (a->Kind != b->Kind) return a->Kind < b->Kind;
      return std::less<const MeshData*>()(a->Mesh.get(), b->Mesh.get());
    });
  }
  // Uniforms stay in the program: each is uploaded only when it differs from what it holds.
  ShaderProgram& p = _meshProgram;
  _gl.UseProgram(p.Id());
  p.SetMatrix(_at[MESH_VIEW_PROJECTION], glm::value_ptr(frame.ViewProjection));
  p.SetFloats(_at[MESH_CAMERA_POSITION], 3, glm::value_ptr(frame.Camera.Position));
  const Vec3 toSun = glm::length(env.SunDirection) > 0.0f ? -glm::normalize(env.SunDirection) : Vec3(0, 1, 0);
  p.SetFloats(_at[MESH_TO_SUN], 3, glm::value_ptr(toSun));
  p.SetFloats(_at[MESH_SUN_COLOR], 3, glm::value_ptr(env.SunColor));
  p.SetFloats(_at[MESH_AMBIENT], 3, glm::value_ptr(env.AmbientColor));
  p.SetFloats(_at[MESH_FOG_COLOR], 3, glm::value_ptr(env.SkyHorizonColor));
  const Vec2 fog(env.FogStart, env.FogEnd);
  p.SetFloats(_at[MESH_FOG], 2, glm::value_ptr(fog));
  const GLint instancesAt = _at[MESH_INSTANCES];

  _gl.Attributes(WORLD_ATTRIBUTES, INTERFACE_ATTRIBUTES);
  // Meshes of one page draw through the same pointers (see GpuMesh::Bind), and nothing in this
  // loop moves them: they are pointed again only when the page changes.
  size_t boundPage = SIZE_MAX;
  for (const DrawBatch* each : _order) {
    const DrawBatch& batch = *each;
    if (batch.Instances.empty()) continue;
    const GpuMesh* mesh = MeshFor(batch);
    if (mesh->Page != boundPage) {
      mesh->Bind(WORLD_ATTRIBUTES);
      boundPage = mesh->Page;
    }
    const size_t total = batch.Instances.size();
    for (size_t first = 0; first < total; first += static_cast<size_t>(mesh->Copies)) {
      const auto n = static_cast<GLsizei>(std::min(total - first, static_cast<size_t>(mesh->Copies)));
      // Each instance carries its colour: a batch is one upload and one draw.
      static_assert(sizeof(DrawInstance) == 4 * sizeof(Vec4));
      glUniform4fv(instancesAt, n * 4, glm::value_ptr(batch.Instances[first].Rows[0]));
      glDrawElements(GL_TRIANGLES, n * mesh->IndicesPerCopy, GL_UNSIGNED_SHORT,
                     reinterpret_cast<const void*>(mesh->FirstIndexByte));
      ++_drawCalls;
    }
  }
}

void Renderer::DrawShadows(const DrawList& list, const RenderFrame& frame) {
  const std::vector<ShadowBlob>& blobs = list.Shadows();
  if (blobs.empty()) return;
  const EnvironmentSettings& env = list.Environment();
  ShaderProgram& p = _shadowProgram;
  _gl.UseProgram(p.Id());
  p.SetMatrix(_at[SHADOW_VIEW_PROJECTION], glm::value_ptr(frame.ViewProjection));
  p.SetFloats(_at[SHADOW_CAMERA_POSITION], 3, glm::value_ptr(frame.Camera.Position));
  const float groundY = env.GroundHeight + 0.02f;
  p.SetFloats(_at[SHADOW_GROUND_Y], 1, &groundY);
  const Vec2 fog(env.FogStart, env.FogEnd);
  p.SetFloats(_at[SHADOW_FOG], 2, glm::value_ptr(fog));
  const GLint blobsAt = _at[SHADOW_BLOBS];
  const GpuMesh& quad = *_builtIn[static_cast<size_t>(MeshKind::Quad)];
  // The normal and colour arrays stay on as the shapes left them (the shadows read neither).
  _gl.Attributes(WORLD_ATTRIBUTES, INTERFACE_ATTRIBUTES);
  quad.Bind(WORLD_ATTRIBUTES);
  static_assert(sizeof(ShadowBlob) == 4 * sizeof(float));
  for (size_t first = 0; first < blobs.size(); first += static_cast<size_t>(quad.Copies)) {
    const auto n = static_cast<GLsizei>(std::min(blobs.size() - first, static_cast<size_t>(quad.Copies)));
    glUniform4fv(blobsAt, n, &blobs[first].X);
    glDrawElements(GL_TRIANGLES, n * quad.IndicesPerCopy, GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(quad.FirstIndexByte));
    ++_drawCalls;
  }
}

void Renderer::Render(World& world, const CameraState& camera, const RenderTarget& target) {
  BuildDrawList(world, camera, _list);
  Draw(world, _list, camera, target);
}

void Renderer::Draw(World& world, const DrawList& list, const CameraState& camera, const RenderTarget& target) {
  ++_frame;
  _drawCalls = 0;
  // The record stays true from frame to frame: the state the last frame ended in is not set
  // again (the framebuffer, the viewport, the interface's textures...). It starts afresh at the
  // first frame, when a pass is added (its drawer has just made its GL objects behind the
  // record's back) and after an offscreen picture; whoever else uses GL between frames says so
  // through Gl().Forget().
  if (_frame == 1) _gl.Forget();
  const Mat4 view = ViewMatrix(camera);
  const Mat4 projection = ProjectionMatrix(camera, target.Aspect());
  const RenderFrame frame{world, camera, target, view, projection, projection * view, &_gl};
  const EnvironmentSettings& env = list.Environment();

  _gl.Framebuffer(target.Framebuffer);
  _gl.Viewport(0, 0, target.ViewportWidth(), target.ViewportHeight());
  _gl.Set(GL_SCISSOR_TEST, false);
  _gl.DepthMask(true);
  // The clear is the sky below the horizon (see DrawSky), so it is the byte the sky's own pixels
  // round the horizon colour to: the nearest to the exact product (in float, 0.9 * 255 comes out
  // as 229.5 and would round up where the sky rounds down).
  const auto byte = [](float channel) {
    return static_cast<float>(std::round(std::clamp(static_cast<double>(channel), 0.0, 1.0) * 255.0) / 255.0);
  };
  _gl.ClearColor(byte(env.SkyHorizonColor.r), byte(env.SkyHorizonColor.g), byte(env.SkyHorizonColor.b), 1.0f);
  _gl.ClearDepth(1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (_valid) {
    DrawSky(frame, env);

    _gl.Set(GL_DEPTH_TEST, true);
    _gl.DepthFunc(GL_LEQUAL);
    _gl.DepthMask(true);
    _gl.Set(GL_BLEND, false);
    _gl.Set(GL_CULL_FACE, true);
    _gl.CullFace(GL_BACK);
    // Meshes wind counter-clockwise around their outward normals in our left-handed world, which
    // shows on screen as clockwise.
    _gl.FrontFace(GL_CW);
    DrawBatches(list.Opaque(), frame, env, true);

    _gl.Set(GL_BLEND, true);
    _gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    _gl.DepthMask(false);
    _gl.Set(GL_CULL_FACE, false);
    _gl.Set(GL_POLYGON_OFFSET_FILL, true);
    _gl.PolygonOffset(-1.0f, -2.0f);
    DrawShadows(list, frame);
    _gl.Set(GL_POLYGON_OFFSET_FILL, false);

    DrawBatches(list.Transparent(), frame, env, false);
  }
  // Custom meshes nobody drew for a few seconds are let go.
  if (_frame % 240 == 0) {
    std::erase_if(_custom, [this](const CustomMesh& entry) { return _frame - entry.Mesh->LastUsed > 240; });
  }
  RunPasses(frame);
  _gl.DepthMask(true);
}

// [SECTION] reading pictures back

Image Renderer::ReadPixels(int width, int height) {
  Image image;
  if (width <= 0 || height <= 0) return image;
  image.Width = width;
  image.Height = height;
  image.Pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels.data());
  // GL's rows start at the bottom; pictures start at the top.
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> swap(row);
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = image.Pixels.data() + static_cast<size_t>(y) * row;
    uint8_t* b = image.Pixels.data() + static_cast<size_t>(height - 1 - y) * row;
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  return image;
}

Image Renderer::Capture(World& world, const CameraState& camera, int width, int height, float devicePixelRatio) {
  return CaptureWith(width, height, devicePixelRatio,
                     [&](const RenderTarget& target) { Render(world, camera, target); });
}

Image Renderer::CaptureWith(int width, int height, float devicePixelRatio,
                            const std::function<void(const RenderTarget&)>& draw) {
  if (width <= 0 || height <= 0) {
    Log::Error("Renderer::Capture: a picture of ", width, " x ", height, " pixels was asked for; give a positive size");
    return {};
  }
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  GLuint texture = 0, depth = 0, framebuffer = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, _depth24 ? 0x81A6 /* DEPTH_COMPONENT24 */ : GL_DEPTH_COMPONENT16, width,
                        height);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  _gl.Forget();  // bound behind its back: the texture, the render buffer, the framebuffer
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);

  Image image;
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
    draw(RenderTarget{width, height, devicePixelRatio, framebuffer});
    _gl.Framebuffer(framebuffer);
    image = ReadPixels(width, height);
  } else {
    Log::Error("Renderer::Capture: the GPU cannot make a ", width, " x ", height,
               " offscreen picture; try a smaller size");
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteRenderbuffers(1, &depth);
  glDeleteTextures(1, &texture);
  _gl.Forget();
  return image;
}

}  // namespace quiver
