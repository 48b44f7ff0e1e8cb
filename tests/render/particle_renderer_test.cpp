// The particle pass: which particles become quads and in what order (no GL), and what a burst
// looks like in a picture drawn offscreen: its colour where it stands, round soft edges, hidden
// behind solid things.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/graphics/MeshRenderer.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "host/headless/HeadlessHost.h"
#include "render/CameraMatrices.h"
#include "render/Renderer.h"
#include "render/particles/ParticleRenderer.h"

namespace quiver {
namespace {

constexpr int WIDTH = 160;
constexpr int HEIGHT = 160;
const Vec4 MAGENTA{1.0f, 0.0f, 1.0f, 1.0f};

// A burst that stays put: particles appear at the node and live long, at full colour.
ParticleBurst StillBurst(int count, float size, Vec4 colour) {
  ParticleBurst burst;
  burst.Count = count;
  burst.SpeedMin = burst.SpeedMax = 0.0f;
  burst.Gravity = 0.0f;
  burst.LifetimeMin = burst.LifetimeMax = 100.0f;
  burst.SizeMin = burst.SizeMax = size;
  burst.ColorMin = burst.ColorMax = colour;
  burst.FadeOutFrom = 1.0f;
  return burst;
}

class ParticleScene : public ::testing::Test {
 protected:
  void SetUp() override {
    node = &world.CreateNode("Effect");
    effect = &node->AddComponent<ParticleEffect>();
    host.RunFrame();  // the effect registers with the particle system
  }

  // One burst of the given look where the node is put.
  void BurstAt(Vec3 where, float size, Vec4 colour) {
    node->SetPosition(where);
    effect->Burst = StillBurst(1, size, colour);
    effect->Play();
  }

  std::vector<ParticleVertex> Quads() {
    std::vector<ParticleVertex> out;
    BuildParticleVertices(world.GetSystem<ParticleSystem>(), camera, out);
    return out;
  }

  World world;
  HeadlessHost host{world};
  Node* node = nullptr;
  ParticleEffect* effect = nullptr;
  CameraState camera{Vec3(0.0f), QuatIdentity(), 60.0f, 0.3f, 100.0f};  // at the origin, looking along +z
};

TEST_F(ParticleScene, OnlyParticlesTheCameraCanSeeBecomeQuadsFarthestFirst) {
  BurstAt({0.0f, 0.0f, 5.0f}, 1.0f, {1.0f, 0.0f, 0.0f, 1.0f});   // near
  BurstAt({0.0f, 0.0f, 20.0f}, 2.0f, {0.0f, 1.0f, 0.0f, 1.0f});  // far
  BurstAt({0.0f, 0.0f, 10.0f}, 1.0f, {0.0f, 0.0f, 1.0f, 0.0f});  // invisible: no alpha
  BurstAt({0.0f, 0.0f, -5.0f}, 1.0f, {1.0f, 1.0f, 1.0f, 1.0f});  // behind the camera
  BurstAt({0.0f, 0.0f, 12.0f}, 0.0f, {1.0f, 1.0f, 1.0f, 1.0f});  // no size
  const std::vector<ParticleVertex> quads = Quads();
  ASSERT_EQ(quads.size(), 8u);
  struct Expect {
    size_t First;
    float Z, Radius;
    uint8_t R, G;
  };
  for (const Expect& e : {Expect{0, 20.0f, 1.0f, 0, 255}, Expect{4, 5.0f, 0.5f, 255, 0}}) {
    for (size_t v = e.First; v < e.First + 4; ++v) {
      EXPECT_FLOAT_EQ(quads[v].Z, e.Z) << "vertex " << v;
      EXPECT_FLOAT_EQ(quads[v].Radius, e.Radius) << "vertex " << v;
      EXPECT_EQ(quads[v].R, e.R) << "vertex " << v;
      EXPECT_EQ(quads[v].G, e.G) << "vertex " << v;
      EXPECT_EQ(quads[v].A, 255) << "vertex " << v;
    }
  }
  // The four corners of a quad span both sides of the centre along the camera's right and up.
  float uSum = 0.0f, vSum = 0.0f;
  for (size_t v = 0; v < 4; ++v) {
    EXPECT_FLOAT_EQ(quads[v].U * quads[v].U, 1.0f);
    EXPECT_FLOAT_EQ(quads[v].V * quads[v].V, 1.0f);
    uSum += quads[v].U;
    vSum += quads[v].V;
  }
  EXPECT_FLOAT_EQ(uSum, 0.0f);
  EXPECT_FLOAT_EQ(vSum, 0.0f);
}

TEST_F(ParticleScene, ADeactivatedEffectDrawsNothing) {
  BurstAt({0.0f, 0.0f, 5.0f}, 1.0f, MAGENTA);
  ASSERT_EQ(Quads().size(), 4u);
  node->SetActive(false);
  EXPECT_TRUE(Quads().empty());
}

bool IsMagenta(Rgba c) { return c.R > 200 && c.B > 200 && c.G < 80; }

TEST_F(ParticleScene, ABurstShowsAsARoundSoftDiscHiddenBehindSolidThings) {
  Renderer* renderer = host.GetRenderer();
  ASSERT_NE(renderer, nullptr) << "no offscreen GL (EGL surfaceless) on this machine";
  auto particles = std::make_shared<ParticleRenderer>();
  ASSERT_TRUE(particles->Valid());
  particles->Install(*renderer);
  renderer->KeepAlive(particles);

  // A disc 2 m across, 10 m ahead, left of a solid box that stands at 5 m on the right.
  BurstAt({-1.5f, 0.0f, 10.0f}, 2.0f, MAGENTA);
  BurstAt({1.5f, 0.0f, 10.0f}, 2.0f, MAGENTA);
  Node& wall = world.CreateNode("Wall");
  wall.SetPosition({0.75f, 0.0f, 5.0f});
  wall.SetLocalScale({1.0f, 1.0f, 0.2f});
  wall.AddComponent<MeshRenderer>(MeshKind::Box, Material{{0.1f, 0.8f, 0.1f}, 1.0f, false});
  host.RunFrame();

  const Image image = renderer->Capture(world, camera, WIDTH, HEIGHT);
  ASSERT_FALSE(image.Empty());
  EXPECT_EQ(particles->LastParticles(), 2);
  EXPECT_EQ(particles->LastDrawCalls(), 1);
  const auto pixel = [&](Vec3 at) {
    Vec3 s;
    EXPECT_TRUE(WorldToScreen(camera, Vec2(WIDTH, HEIGHT), at, s));
    return image.At(static_cast<int>(s.x), HEIGHT - 1 - static_cast<int>(s.y));
  };
  struct Case {
    const char* What;
    Vec3 At;
    bool Magenta;
  };
  const Case cases[] = {
      {"the left disc's centre", {-1.5f, 0.0f, 10.0f}, true},
      {"inside the left disc's rim", {-1.5f + 0.4f, 0.3f, 10.0f}, true},
      {"the left quad's corner, outside the round", {-1.5f - 0.93f, 0.93f, 10.0f}, false},
      {"the right disc's centre, behind the wall", {1.5f, 0.0f, 10.0f}, false},
  };
  for (const Case& c : cases) {
    const Rgba seen = pixel(c.At);
    EXPECT_EQ(IsMagenta(seen), c.Magenta) << c.What << ": " << int(seen.R) << "," << int(seen.G) << "," << int(seen.B);
  }
}

}  // namespace
}  // namespace quiver
