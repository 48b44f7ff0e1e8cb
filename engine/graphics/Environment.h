#pragma once
// Environment: the look of the whole scene: sky, fog, the sun and the ground that blob shadows
// lie on. Put one on any node of a scene; the renderer uses the first active one it finds and
// these defaults when there is none.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace quiver {

struct EnvironmentSettings {
  Vec3 SkyTopColor{0.36f, 0.62f, 0.95f};
  Vec3 SkyHorizonColor{0.80f, 0.90f, 1.00f};  // also the fog's colour, so far things melt into the sky
  float FogStart = 40.0f;                     // metres from the camera where fog begins
  float FogEnd = 140.0f;                      // where it hides everything
  Vec3 SunDirection{-0.35f, -0.85f, 0.40f};   // the way the light travels (need not be unit length)
  Vec3 SunColor{1.00f, 0.96f, 0.88f};
  Vec3 AmbientColor{0.42f, 0.46f, 0.55f};
  float GroundHeight = 0.0f;      // blob shadows lie on this plane
  float ShadowOpacity = 0.45f;    // darkness of a shadow right under its caster
  float ShadowFadeHeight = 6.0f;  // a caster this high above the ground casts no shadow
};

class Environment : public Component {
 public:
  Environment() = default;
  explicit Environment(const EnvironmentSettings& settings) : Settings(settings) {}
  EnvironmentSettings Settings;
};

}  // namespace quiver
