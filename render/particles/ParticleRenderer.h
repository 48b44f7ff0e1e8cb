#pragma once
// ParticleRenderer: draws every live particle of the World's ParticleSystem (coin bursts, confetti,
// upgrade sparkles) after the world and its labels, as soft round quads that face the camera,
// with each particle's colour and alpha. GL ES 2 / WebGL 1, GLSL ES 1.00.
//
//   auto particles = std::make_shared<ParticleRenderer>();   // a GL context must be current
//   particles->Install(renderer);                            // the pass at PASS_ORDER_PARTICLES
//   renderer.KeepAlive(particles);
//
// The world's depth hides particles behind solid things; particles do not write depth and are
// drawn far to near, so overlapping soft edges blend in the right order. All particles go out in
// one draw call per 16384.

#include <cstdint>
#include <vector>

#include "engine/camera/CameraState.h"
#include "render/RenderPass.h"
#include "render/ShaderProgram.h"

namespace quiver {

class GlState;

class ParticleSystem;
class Renderer;

// One corner of one particle's quad, as the GPU reads it.
struct ParticleVertex {
  float X, Y, Z;       // the particle's centre, world
  float U, V;          // the corner: -1 or +1 along the camera's right and up
  float Radius;        // half the particle's size, world units
  uint8_t R, G, B, A;  // colour with alpha
};

// The quads of every drawable particle (positive size, visible alpha, in front of the camera),
// far to near as the camera sees them: four vertices a particle. GL-free, for tests.
void BuildParticleVertices(const ParticleSystem& particles, const CameraState& camera,
                           std::vector<ParticleVertex>& out);

class ParticleRenderer {
 public:
  ParticleRenderer();
  ~ParticleRenderer();
  ParticleRenderer(const ParticleRenderer&) = delete;
  ParticleRenderer& operator=(const ParticleRenderer&) = delete;

  // Adds the pass "particles" at PASS_ORDER_PARTICLES. Keep this object alive while the renderer
  // draws (renderer.KeepAlive): the pass calls back into it.
  void Install(Renderer& renderer);
  void Draw(const RenderFrame& frame);

  [[nodiscard]] bool Valid() const { return _program.Valid(); }
  // Particles drawn and draw calls made by the last Draw, for tests and figures.
  [[nodiscard]] int LastParticles() const { return _lastParticles; }
  [[nodiscard]] int LastDrawCalls() const { return _lastDrawCalls; }

 private:
  void GrowIndices(GlState& gl, size_t quads);

  ShaderProgram _program;
  unsigned _vertexBuffer = 0;
  unsigned _indexBuffer = 0;
  size_t _indexQuads = 0;
  int _cornerAttribute = -1;
  std::vector<ParticleVertex> _vertices;
  int _lastParticles = 0;
  int _lastDrawCalls = 0;
};

}  // namespace quiver
