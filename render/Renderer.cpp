#include "render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/graphics/MeshBuilder.h"
#include "engine/scene/World.h"
#include "render/CameraMatrices.h"
#include "render/Shaders.h"

namespace quiver {

// [SECTION] meshes on the GPU

// A mesh stored Copies times over in one buffer; vertex k of copy c carries c as its instance
// number, so one draw call of n copies draws n placements.
struct Renderer::GpuMesh {
  GLuint Vertices = 0;
  GLuint Indices = 0;
  int Copies = 0;
  GLsizei IndicesPerCopy = 0;
  std::weak_ptr<const MeshData> Source;  // custom meshes: gone or changed means upload again
  uint32_t Revision = 0;
  int64_t LastUsed = 0;
  GlState& Gl;

  GpuMesh(GlState& gl, const MeshData& mesh, int copies) : Gl(gl) {
    const size_t count = mesh.Positions.size();
    Copies = std::max(1, std::min(copies, static_cast<int>(65536 / std::max<size_t>(count, 1))));
    IndicesPerCopy = static_cast<GLsizei>(mesh.Indices.size());
    Revision = mesh.Revision;
    struct Vertex {
      float Position[3];
      float Normal[3];
      uint8_t Color[4];
      float Instance;
    };
    static_assert(sizeof(Vertex) == 32);
    std::vector<Vertex> vertices(count * static_cast<size_t>(Copies));
    std::vector<uint16_t> indices(mesh.Indices.size() * static_cast<size_t>(Copies));
    for (int c = 0; c < Copies; ++c) {
      for (size_t i = 0; i < count; ++i) {
        Vertex& v = vertices[static_cast<size_t>(c) * count + i];
        const Vec3 p = mesh.Positions[i];
        const Vec3 n = i < mesh.Normals.size() ? mesh.Normals[i] : Vec3(0, 1, 0);
        const Vec4 col = i < mesh.Colors.size() ? glm::clamp(mesh.Colors[i], 0.0f, 1.0f) : Vec4(1.0f);
        v = {{p.x, p.y, p.z},
             {n.x, n.y, n.z},
             {static_cast<uint8_t>(col.r * 255.0f + 0.5f), static_cast<uint8_t>(col.g * 255.0f + 0.5f),
              static_cast<uint8_t>(col.b * 255.0f + 0.5f), static_cast<uint8_t>(col.a * 255.0f + 0.5f)},
             static_cast<float>(c)};
      }
      for (size_t i = 0; i < mesh.Indices.size(); ++i) {
        indices[static_cast<size_t>(c) * mesh.Indices.size() + i] =
            static_cast<uint16_t>(static_cast<size_t>(c) * count + mesh.Indices[i]);
      }
    }
    glGenBuffers(1, &Vertices);
    Gl.BindArrayBuffer(Vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &Indices);
    Gl.BindElementBuffer(Indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
  }
  ~GpuMesh() {
    Gl.ForgetBuffer(Vertices);
    Gl.ForgetBuffer(Indices);
    glDeleteBuffers(1, &Vertices);
    glDeleteBuffers(1, &Indices);
  }
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  // Points the attributes of mask at this mesh's buffers; the caller enables the arrays it draws
  // with, once for all its meshes (on the web each GL call is a call out to the page).
  void Bind(uint32_t mask) const {
    Gl.BindArrayBuffer(Vertices);
    Gl.BindElementBuffer(Indices);
    constexpr GLsizei STRIDE = 32;
    Gl.AttributePointer(ATTRIBUTE_POSITION, 3, GL_FLOAT, false, STRIDE, 0);
    if (mask & (1u << ATTRIBUTE_NORMAL)) Gl.AttributePointer(ATTRIBUTE_NORMAL, 3, GL_FLOAT, false, STRIDE, 12);
    if (mask & (1u << ATTRIBUTE_COLOR)) Gl.AttributePointer(ATTRIBUTE_COLOR, 4, GL_UNSIGNED_BYTE, true, STRIDE, 24);
    Gl.AttributePointer(ATTRIBUTE_INSTANCE, 1, GL_FLOAT, false, STRIDE, 28);
  }
};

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

  // Each instance takes three vec4 uniforms; keep a dozen for the camera and light.
  GLint vectors = 0;
  glGetIntegerv(GL_MAX_VERTEX_UNIFORM_VECTORS, &vectors);
  if (glGetError() != GL_NO_ERROR || vectors <= 0) {
    GLint components = 0;
    glGetIntegerv(0x8B4A /* GL_MAX_VERTEX_UNIFORM_COMPONENTS */, &components);
    vectors = components / 4;
  }
  if (vectors <= 0) vectors = 128;  // the least GL ES 2 promises
  _batch = std::clamp((vectors - 12) / 3, 8, 64);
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

  for (int k = 0; k < BUILT_IN_MESH_COUNT; ++k) {
    const auto kind = static_cast<MeshKind>(k);
    _builtIn.push_back(
        std::make_unique<GpuMesh>(_gl, mesh::BuiltIn(kind), kind == MeshKind::Quad ? _shadowBatch : _batch));
  }
  const float sky[] = {-1, -1, 0, 3, -1, 0, -1, 3, 0};  // one triangle over the whole screen
  glGenBuffers(1, &_skyBuffer);
  _gl.BindArrayBuffer(_skyBuffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof sky, sky, GL_STATIC_DRAW);
  Log::Info("Renderer: ", version, ", ", _batch, " instances per draw",
            _valid ? "" : " (shaders failed: drawing nothing)");
}

Renderer::~Renderer() {
  _passes.clear();
  while (!_keptAlive.empty()) _keptAlive.pop_back();
  if (_skyBuffer) glDeleteBuffers(1, &_skyBuffer);
}

// [SECTION] passes

int Renderer::AddPass(std::string name, int order, RenderPassFunction pass) {
  const int id = _nextPassId++;
  auto at = std::upper_bound(_passes.begin(), _passes.end(), order, [](int o, const Pass& p) { return o < p.Order; });
  _passes.insert(at, Pass{id, std::move(name), order, std::move(pass)});
  return id;
}

void Renderer::RemovePass(int id) {
  std::erase_if(_passes, [id](const Pass& p) { return p.Id == id; });
}

void Renderer::RunPasses(const RenderFrame& frame) {
  // Passes may add or remove passes: walk a snapshot of the ids.
  std::vector<int> ids;
  ids.reserve(_passes.size());
  for (const Pass& p : _passes) ids.push_back(p.Id);
  for (int id : ids) {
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
    RenderPassFunction function = it->Function;  // a copy: the pass may remove itself
    function(frame);
  }
}

// [SECTION] drawing

Renderer::GpuMesh* Renderer::MeshFor(const DrawBatch& batch) {
  if (batch.Kind != MeshKind::Custom) return _builtIn[static_cast<size_t>(batch.Kind)].get();
  auto& slot = _custom[batch.Mesh.get()];
  if (!slot || slot->Source.lock() != batch.Mesh || slot->Revision != batch.Mesh->Revision) {
    slot = std::make_unique<GpuMesh>(_gl, *batch.Mesh, _batch);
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
  _gl.Set(GL_DEPTH_TEST, false);
  _gl.DepthMask(false);
  _gl.Set(GL_BLEND, false);
  _gl.UseProgram(_skyProgram.Id());
  _skyProgram.SetMatrix(_skyProgram.Uniform("u_inverseViewProjection"), glm::value_ptr(inverse));
  _skyProgram.SetFloats(_skyProgram.Uniform("u_cameraPosition"), 3, glm::value_ptr(frame.Camera.Position));
  _skyProgram.SetFloats(_skyProgram.Uniform("u_top"), 3, glm::value_ptr(env.SkyTopColor));
  _skyProgram.SetFloats(_skyProgram.Uniform("u_horizon"), 3, glm::value_ptr(env.SkyHorizonColor));
  _gl.BindArrayBuffer(_skyBuffer);
  _gl.Attributes(1u << ATTRIBUTE_POSITION);
  _gl.AttributePointer(ATTRIBUTE_POSITION, 3, GL_FLOAT, false, 12, 0);
  glDrawArrays(GL_TRIANGLES, 0, 3);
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
    std::stable_sort(_order.begin(), _order.end(), [](const DrawBatch* a, const DrawBatch* b) {
      if (a->Kind != b->Kind) return a->Kind < b->Kind;
      return std::less<const MeshData*>()(a->Mesh.get(), b->Mesh.get());
    });
  }
  // Uniforms stay in the program: each is uploaded only when it differs from what it holds.
  ShaderProgram& p = _meshProgram;
  _gl.UseProgram(p.Id());
  p.SetMatrix(p.Uniform("u_viewProjection"), glm::value_ptr(frame.ViewProjection));
  p.SetFloats(p.Uniform("u_cameraPosition"), 3, glm::value_ptr(frame.Camera.Position));
  const Vec3 toSun = glm::length(env.SunDirection) > 0.0f ? -glm::normalize(env.SunDirection) : Vec3(0, 1, 0);
  p.SetFloats(p.Uniform("u_toSun"), 3, glm::value_ptr(toSun));
  p.SetFloats(p.Uniform("u_sunColor"), 3, glm::value_ptr(env.SunColor));
  p.SetFloats(p.Uniform("u_ambient"), 3, glm::value_ptr(env.AmbientColor));
  p.SetFloats(p.Uniform("u_fogColor"), 3, glm::value_ptr(env.SkyHorizonColor));
  const Vec2 fog(env.FogStart, env.FogEnd);
  p.SetFloats(p.Uniform("u_fog"), 2, glm::value_ptr(fog));
  const GLint colorAt = p.Uniform("u_color");
  const GLint litAt = p.Uniform("u_lit");
  const GLint instancesAt = p.Uniform("u_instances");

  constexpr uint32_t ATTRIBUTES =
      1u << ATTRIBUTE_POSITION | 1u << ATTRIBUTE_NORMAL | 1u << ATTRIBUTE_COLOR | 1u << ATTRIBUTE_INSTANCE;
  _gl.Attributes(ATTRIBUTES);
  for (const DrawBatch* each : _order) {
    const DrawBatch& batch = *each;
    if (batch.Instances.empty()) continue;
    const GpuMesh* mesh = MeshFor(batch);
    mesh->Bind(ATTRIBUTES);
    const Vec4 color(batch.Surface.Color.r, batch.Surface.Color.g, batch.Surface.Color.b, batch.Surface.Opacity);
    p.SetFloats(colorAt, 4, glm::value_ptr(color));
    const float lit = batch.Surface.Lit ? 1.0f : 0.0f;
    p.SetFloats(litAt, 1, &lit);
    const size_t total = batch.Instances.size();
    for (size_t first = 0; first < total; first += static_cast<size_t>(mesh->Copies)) {
      const auto n = static_cast<GLsizei>(std::min(total - first, static_cast<size_t>(mesh->Copies)));
      glUniform4fv(instancesAt, n * 3, glm::value_ptr(batch.Instances[first].Rows[0]));
      glDrawElements(GL_TRIANGLES, n * mesh->IndicesPerCopy, GL_UNSIGNED_SHORT, nullptr);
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
  p.SetMatrix(p.Uniform("u_viewProjection"), glm::value_ptr(frame.ViewProjection));
  p.SetFloats(p.Uniform("u_cameraPosition"), 3, glm::value_ptr(frame.Camera.Position));
  const float groundY = env.GroundHeight + 0.02f;
  p.SetFloats(p.Uniform("u_groundY"), 1, &groundY);
  const Vec2 fog(env.FogStart, env.FogEnd);
  p.SetFloats(p.Uniform("u_fog"), 2, glm::value_ptr(fog));
  const GLint blobsAt = p.Uniform("u_blobs");
  const GpuMesh& quad = *_builtIn[static_cast<size_t>(MeshKind::Quad)];
  constexpr uint32_t ATTRIBUTES = 1u << ATTRIBUTE_POSITION | 1u << ATTRIBUTE_INSTANCE;
  _gl.Attributes(ATTRIBUTES);
  quad.Bind(ATTRIBUTES);
  static_assert(sizeof(ShadowBlob) == 4 * sizeof(float));
  for (size_t first = 0; first < blobs.size(); first += static_cast<size_t>(quad.Copies)) {
    const auto n = static_cast<GLsizei>(std::min(blobs.size() - first, static_cast<size_t>(quad.Copies)));
    glUniform4fv(blobsAt, n, &blobs[first].X);
    glDrawElements(GL_TRIANGLES, n * quad.IndicesPerCopy, GL_UNSIGNED_SHORT, nullptr);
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
  // Between frames anyone may have used GL (a host reading pixels, a test drawing by hand): the
  // record starts afresh each frame, and within the frame nothing is set twice.
  _gl.Forget();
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
  glClearColor(byte(env.SkyHorizonColor.r), byte(env.SkyHorizonColor.g), byte(env.SkyHorizonColor.b), 1.0f);
  glClearDepthf(1.0f);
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
    std::erase_if(_custom, [this](const auto& entry) { return _frame - entry.second->LastUsed > 240; });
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
