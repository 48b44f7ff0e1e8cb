/*
 * Turns the live particles into camera-facing quads and draws them blended over the finished
 * world. BuildParticleVertices gathers the particles of all effects into one list, sorts it by
 * depth and writes four vertices for each; Draw uploads that array whole and draws it in slices
 * that share one index list. State goes through GlState, so that its record keeps matching the
 * context. Construction and destruction both call GL and need the context current.
 */
#include "render/particles/ParticleRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/particles/ParticleEffect.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/World.h"
#include "render/Gl.h"
#include "render/GlState.h"
#include "render/Renderer.h"
#include "render/Shaders.h"
#include "engine/core/SortKeepingOrder.h"

namespace quiver {
namespace {

constexpr size_t QUADS_PER_DRAW = 16384;  // 65536 vertices: the most a 16-bit index reaches

// ES and WebGL contexts name themselves in the version string, so a string with neither name means
// desktop GL. A null string counts as not desktop.
bool IsDesktopGl() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return version && std::strstr(version, "OpenGL ES") == nullptr && std::strstr(version, "WebGL") == nullptr;
}

// The limits are tested before rounding, so lround never sees NaN or a huge value. 0.5 gives
// 127.5, rounded to 128; anything below about 0.002 gives 0.
uint8_t ToByte(float channel) {
  if (!(channel > 0.0f)) return 0;  // also NaN
  if (channel >= 1.0f) return 255;
  return static_cast<uint8_t>(std::lround(channel * 255.0f));
}

// A NaN position would give a NaN depth, which compares false with everything and leaves the sort
// without a consistent order.
bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void BuildParticleVertices(const ParticleSystem& particles, const CameraState& camera,
                           std::vector<ParticleVertex>& out) {
  out.clear();
  // The camera looks along its own +Z axis.
  const Vec3 forward = camera.Rotation * Vec3(0.0f, 0.0f, 1.0f);
  struct Drawn {
    float Depth;
    const Particle* What;
  };
  thread_local std::vector<Drawn> drawn;  // kept from frame to frame
  // Pointers left from the previous call may no longer point at live particles, so they go before
  // anything reads them; the capacity stays.
  drawn.clear();
  for (const ParticleEffect* effect : particles.Effects()) {
    for (const Particle& p : effect->Particles()) {
      // Written as a negated comparison so that a NaN size is dropped too.
      if (!(p.Size > 0.0f) || !std::isfinite(p.Size) || !Finite(p.Position)) continue;
      // Uses the same rounding as the vertex colour, so what is dropped is exactly what would be
      // written with alpha 0.
      if (ToByte(p.Color.a) == 0) continue;
      // Measured along the view direction, not as straight-line distance: the quad is parallel to
      // the screen, so one depth holds for all of it.
      const float depth = glm::dot(p.Position - camera.Position, forward);
      // A quad whose nearest edge is still behind the near plane is never seen.
      if (depth + p.Size * 0.5f < camera.NearClip) continue;
      drawn.push_back({depth, &p});
    }
  }
  // Far to near; equal depths keep the effects' own order.
  SortKeepingOrder(drawn, [](const Drawn& a, const Drawn& b) { return a.Depth > b.Depth; });
  out.reserve(drawn.size() * 4);
  // Corners run around the quad, which the index pattern 0, 1, 2 and 0, 2, 3 in GrowIndices relies
  // on.
  static constexpr float CORNERS[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
  for (const Drawn& d : drawn) {
    const Particle& p = *d.What;
    for (const auto& corner : CORNERS) {
      out.push_back({p.Position.x, p.Position.y, p.Position.z, corner[0], corner[1], p.Size * 0.5f, ToByte(p.Color.r),
                     ToByte(p.Color.g), ToByte(p.Color.b), ToByte(p.Color.a)});
    }
  }
}

ParticleRenderer::ParticleRenderer() {
  // After a failed build the buffers stay 0 and _cornerAttribute stays -1, so Draw returns early
  // and the destructor deletes nothing.
  if (!_program.Build("particles", IsDesktopGl(), "", shaders::PARTICLE_VERTEX, shaders::PARTICLE_FRAGMENT)) return;
  _cornerAttribute = glGetAttribLocation(_program.Id(), "a_corner");
  if (_cornerAttribute >= GlState::MAX_ATTRIBUTES) _cornerAttribute = -1;  // not one the record counts
  GLuint buffers[2] = {0, 0};
  glGenBuffers(2, buffers);
  _vertexBuffer = buffers[0];
  _indexBuffer = buffers[1];
}

ParticleRenderer::~ParticleRenderer() {
  const GLuint buffers[2] = {_vertexBuffer, _indexBuffer};
  // Both names come from one glGenBuffers call, so testing one is enough.
  if (_vertexBuffer) glDeleteBuffers(2, buffers);
}

void ParticleRenderer::Install(Renderer& renderer) {
  renderer.AddPass("particles", PASS_ORDER_PARTICLES, [this](const RenderFrame& f) { Draw(f); });
}

// The list grows but never shrinks, doubling from 256 so that a slowly rising count rarely causes
// an upload: a first call with 300 quads builds 512, or 3072 indices.
void ParticleRenderer::GrowIndices(GlState& gl, size_t quads) {
  // One index list serves every draw: quad q of a draw uses vertices 4q .. 4q + 3.
  quads = std::min(quads, QUADS_PER_DRAW);
  if (quads <= _indexQuads) return;
  size_t size = std::max<size_t>(_indexQuads * 2, 256);
  while (size < quads) size *= 2;
  size = std::min(size, QUADS_PER_DRAW);
  std::vector<uint16_t> indices;
  indices.reserve(size * 6);
  for (size_t q = 0; q < size; ++q) {
    // The last possible base is 16383 * 4 = 65532, so base + 3 = 65535 still fits 16 bits.
    const auto base = static_cast<uint16_t>(q * 4);
    for (const uint16_t i : {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2), base,
                             static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)}) {
      indices.push_back(i);
    }
  }
  gl.BindElementBuffer(_indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
               GL_STATIC_DRAW);
  _indexQuads = size;
}

void ParticleRenderer::Draw(const RenderFrame& frame) {
  // Reset before the early returns, so a frame that draws nothing reports zeros.
  _lastParticles = 0;
  _lastDrawCalls = 0;
  if (!_program.Valid() || _cornerAttribute < 0) return;
  BuildParticleVertices(frame.TheWorld.GetSystem<ParticleSystem>(), frame.Camera, _vertices);
  const size_t quads = _vertices.size() / 4;
  if (quads == 0) return;

  GlState own;  // drawn without a renderer: nothing known
  GlState& gl = frame.Gl ? *frame.Gl : own;
  gl.UseProgram(_program.Id());
  _program.SetMatrix(_program.Uniform("u_viewProjection"), &frame.ViewProjection[0][0]);
  const Vec3 right = frame.Camera.Rotation * Vec3(1.0f, 0.0f, 0.0f);
  const Vec3 up = frame.Camera.Rotation * Vec3(0.0f, 1.0f, 0.0f);
  _program.SetFloats(_program.Uniform("u_right"), 3, &right.x);
  _program.SetFloats(_program.Uniform("u_up"), 3, &up.x);
  // Hidden behind the world, but never hiding one another: blending does the rest, far to near.
  gl.Set(GL_DEPTH_TEST, true);
  gl.DepthFunc(GL_LEQUAL);
  gl.DepthMask(false);
  gl.Set(GL_CULL_FACE, false);
  gl.Set(GL_BLEND, true);
  // Colour blends by alpha, while the factors zero and one keep the target's own alpha as it was.
  gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);

  GrowIndices(gl, quads);
  gl.BindArrayBuffer(_vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(ParticleVertex)), _vertices.data(),
               GL_STREAM_DRAW);
  // Needed even after GrowIndices, which returns without binding when the list is already long
  // enough.
  gl.BindElementBuffer(_indexBuffer);
  const auto corner = static_cast<GLuint>(_cornerAttribute);
  // The meshes' instance numbers and the interface's arrays stay on, pointing where they did.
  gl.Attributes(1u << ATTRIBUTE_POSITION | 1u << corner | 1u << ATTRIBUTE_COLOR,
                1u << ATTRIBUTE_INSTANCE | INTERFACE_ATTRIBUTES);
  // Indices restart at 0 in each draw, so the attribute pointers move on instead: 40000 quads go
  // out as 16384, 16384 and 7232.
  for (size_t first = 0; first < quads; first += QUADS_PER_DRAW) {
    const size_t count = std::min(QUADS_PER_DRAW, quads - first);
    const size_t base = first * 4 * sizeof(ParticleVertex);
    constexpr auto STRIDE = static_cast<GLsizei>(sizeof(ParticleVertex));
    gl.AttributePointer(_vertexBuffer, ATTRIBUTE_POSITION, 3, GL_FLOAT, false, STRIDE, base + offsetof(ParticleVertex, X));
    // Three floats from U on take in U, V and Radius, so those fields must stay next to each other
    // in that order.
    gl.AttributePointer(_vertexBuffer, corner, 3, GL_FLOAT, false, STRIDE, base + offsetof(ParticleVertex, U));
    gl.AttributePointer(_vertexBuffer, ATTRIBUTE_COLOR, 4, GL_UNSIGNED_BYTE, true, STRIDE, base + offsetof(ParticleVertex, R));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, nullptr);
    ++_lastDrawCalls;
  }
  // Depth clears obey the mask too, so leaving it off could keep this frame's depth in the next
  // one.
  gl.DepthMask(true);
  _lastParticles = static_cast<int>(quads);
}

}  // namespace quiver
