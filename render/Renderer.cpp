#include "render/Renderer.h"

#include <algorithm>
#include <cstring>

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

  GpuMesh(const MeshData& mesh, int copies) {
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
    glBindBuffer(GL_ARRAY_BUFFER, Vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &Indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, Indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
  }
  ~GpuMesh() {
    glDeleteBuffers(1, &Vertices);
    glDeleteBuffers(1, &Indices);
  }
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  // Points the four attributes at this mesh's buffers; the caller enables the arrays it draws
  // with, once for all its meshes (on the web each GL call is a call out to the page).
  void Bind() const {
    glBindBuffer(GL_ARRAY_BUFFER, Vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, Indices);
    constexpr GLsizei STRIDE = 32;
    glVertexAttribPointer(ATTRIBUTE_POSITION, 3, GL_FLOAT, GL_FALSE, STRIDE, reinterpret_cast<const void*>(0));
    glVertexAttribPointer(ATTRIBUTE_NORMAL, 3, GL_FLOAT, GL_FALSE, STRIDE, reinterpret_cast<const void*>(12));
    glVertexAttribPointer(ATTRIBUTE_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, STRIDE, reinterpret_cast<const void*>(24));
    glVertexAttribPointer(ATTRIBUTE_INSTANCE, 1, GL_FLOAT, GL_FALSE, STRIDE, reinterpret_cast<const void*>(28));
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
    _builtIn.push_back(std::make_unique<GpuMesh>(mesh::BuiltIn(kind), kind == MeshKind::Quad ? _shadowBatch : _batch));
  }
  const float sky[] = {-1, -1, 0, 3, -1, 0, -1, 3, 0};  // one triangle over the whole screen
  glGenBuffers(1, &_skyBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, _skyBuffer);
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
    glBindFramebuffer(GL_FRAMEBUFFER, frame.Target.Framebuffer);
    glViewport(0, 0, frame.Target.ViewportWidth(), frame.Target.ViewportHeight());
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    RenderPassFunction function = it->Function;  // a copy: the pass may remove itself
    function(frame);
  }
}

// [SECTION] drawing

Renderer::GpuMesh* Renderer::MeshFor(const DrawBatch& batch) {
  if (batch.Kind != MeshKind::Custom) return _builtIn[static_cast<size_t>(batch.Kind)].get();
  auto& slot = _custom[batch.Mesh.get()];
  if (!slot || slot->Source.lock() != batch.Mesh || slot->Revision != batch.Mesh->Revision) {
    slot = std::make_unique<GpuMesh>(*batch.Mesh, _batch);
    slot->Source = batch.Mesh;
  }
  slot->LastUsed = _frame;
  return slot.get();
}

void Renderer::DrawSky(const RenderFrame& frame, const EnvironmentSettings& env) {
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glUseProgram(_skyProgram.Id());
  const Mat4 inverse = glm::inverse(frame.ViewProjection);
  glUniformMatrix4fv(_skyProgram.Uniform("u_inverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3fv(_skyProgram.Uniform("u_cameraPosition"), 1, glm::value_ptr(frame.Camera.Position));
  glUniform3fv(_skyProgram.Uniform("u_top"), 1, glm::value_ptr(env.SkyTopColor));
  glUniform3fv(_skyProgram.Uniform("u_horizon"), 1, glm::value_ptr(env.SkyHorizonColor));
  glBindBuffer(GL_ARRAY_BUFFER, _skyBuffer);
  for (GLuint a : {ATTRIBUTE_NORMAL, ATTRIBUTE_COLOR, ATTRIBUTE_INSTANCE}) glDisableVertexAttribArray(a);
  glEnableVertexAttribArray(ATTRIBUTE_POSITION);
  glVertexAttribPointer(ATTRIBUTE_POSITION, 3, GL_FLOAT, GL_FALSE, 12, reinterpret_cast<const void*>(0));
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void Renderer::DrawBatches(const std::vector<DrawBatch>& batches, const RenderFrame& frame,
                           const EnvironmentSettings& env) {
  if (batches.empty()) return;
  glUseProgram(_meshProgram.Id());
  glUniformMatrix4fv(_meshProgram.Uniform("u_viewProjection"), 1, GL_FALSE, glm::value_ptr(frame.ViewProjection));
  glUniform3fv(_meshProgram.Uniform("u_cameraPosition"), 1, glm::value_ptr(frame.Camera.Position));
  const Vec3 toSun = glm::length(env.SunDirection) > 0.0f ? -glm::normalize(env.SunDirection) : Vec3(0, 1, 0);
  glUniform3fv(_meshProgram.Uniform("u_toSun"), 1, glm::value_ptr(toSun));
  glUniform3fv(_meshProgram.Uniform("u_sunColor"), 1, glm::value_ptr(env.SunColor));
  glUniform3fv(_meshProgram.Uniform("u_ambient"), 1, glm::value_ptr(env.AmbientColor));
  glUniform3fv(_meshProgram.Uniform("u_fogColor"), 1, glm::value_ptr(env.SkyHorizonColor));
  glUniform2f(_meshProgram.Uniform("u_fog"), env.FogStart, env.FogEnd);
  const GLint colorAt = _meshProgram.Uniform("u_color");
  const GLint litAt = _meshProgram.Uniform("u_lit");
  const GLint instancesAt = _meshProgram.Uniform("u_instances");

  for (GLuint a : {ATTRIBUTE_POSITION, ATTRIBUTE_NORMAL, ATTRIBUTE_COLOR, ATTRIBUTE_INSTANCE})
    glEnableVertexAttribArray(a);
  // Consecutive batches often share a mesh or a surface: set only what changes.
  const GpuMesh* bound = nullptr;
  Vec4 color(-1.0f);
  float lit = -1.0f;
  for (const DrawBatch& batch : batches) {
    if (batch.Instances.empty()) continue;
    const GpuMesh* mesh = MeshFor(batch);
    if (mesh != bound) {
      mesh->Bind();
      bound = mesh;
    }
    const Vec4 wantedColor(batch.Surface.Color.r, batch.Surface.Color.g, batch.Surface.Color.b, batch.Surface.Opacity);
    if (wantedColor != color) {
      glUniform4f(colorAt, wantedColor.r, wantedColor.g, wantedColor.b, wantedColor.a);
      color = wantedColor;
    }
    const float wantedLit = batch.Surface.Lit ? 1.0f : 0.0f;
    if (wantedLit != lit) {
      glUniform1f(litAt, wantedLit);
      lit = wantedLit;
    }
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
  glUseProgram(_shadowProgram.Id());
  glUniformMatrix4fv(_shadowProgram.Uniform("u_viewProjection"), 1, GL_FALSE, glm::value_ptr(frame.ViewProjection));
  glUniform3fv(_shadowProgram.Uniform("u_cameraPosition"), 1, glm::value_ptr(frame.Camera.Position));
  glUniform1f(_shadowProgram.Uniform("u_groundY"), env.GroundHeight + 0.02f);
  glUniform2f(_shadowProgram.Uniform("u_fog"), env.FogStart, env.FogEnd);
  const GLint blobsAt = _shadowProgram.Uniform("u_blobs");
  const GpuMesh& quad = *_builtIn[static_cast<size_t>(MeshKind::Quad)];
  quad.Bind();
  glEnableVertexAttribArray(ATTRIBUTE_POSITION);
  glEnableVertexAttribArray(ATTRIBUTE_INSTANCE);
  glDisableVertexAttribArray(ATTRIBUTE_NORMAL);
  glDisableVertexAttribArray(ATTRIBUTE_COLOR);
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
  const Mat4 view = ViewMatrix(camera);
  const Mat4 projection = ProjectionMatrix(camera, target.Aspect());
  const RenderFrame frame{world, camera, target, view, projection, projection * view};
  const EnvironmentSettings& env = list.Environment();

  glBindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer);
  glViewport(0, 0, target.ViewportWidth(), target.ViewportHeight());
  glDepthMask(GL_TRUE);
  glClearColor(env.SkyHorizonColor.r, env.SkyHorizonColor.g, env.SkyHorizonColor.b, 1.0f);
  glClearDepthf(1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (_valid) {
    DrawSky(frame, env);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes wind counter-clockwise around their outward normals in our left-handed world, which
    // shows on screen as clockwise.
    glFrontFace(GL_CW);
    DrawBatches(list.Opaque(), frame, env);

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    DrawShadows(list, frame);
    glDisable(GL_POLYGON_OFFSET_FILL);

    DrawBatches(list.Transparent(), frame, env);
  }
  // Custom meshes nobody drew for a few seconds are let go.
  if (_frame % 240 == 0) {
    std::erase_if(_custom, [this](const auto& entry) { return _frame - entry.second->LastUsed > 240; });
  }
  RunPasses(frame);
  glDepthMask(GL_TRUE);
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
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);

  Image image;
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
    draw(RenderTarget{width, height, devicePixelRatio, framebuffer});
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    image = ReadPixels(width, height);
  } else {
    Log::Error("Renderer::Capture: the GPU cannot make a ", width, " x ", height,
               " offscreen picture; try a smaller size");
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteRenderbuffers(1, &depth);
  glDeleteTextures(1, &texture);
  return image;
}

}  // namespace quiver
