/*
 * Builds the reusable parts of a level as child nodes and components under a node the caller
 * supplies. An enemy starts as a node placed on a track; BuildEnemyParts then hangs its visible
 * shape under a "Body" child and puts trigger, animation, health and behaviour on the node itself.
 * BuildCrown and the death clip both find that child by its name, so the name ties them together.
 * Sizes of figures, chest points and crowns all scale from the one look table.
 */
#include "game/content/level/LevelPieces.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>

#include "engine/anim/AnimationClips.h"
#include "engine/anim/AnimationController.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/JoinText.h"
#include "engine/particles/ParticleEffect.h"
#include "game/content/effects/ParticlePresets.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Node.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplinePositioner.h"
#include "engine/ui/TextLabel.h"
#include "game/content/level/LevelLayout.h"
#include "game/content/level/LevelLooks.h"
#include "game/run/CoinCarrier.h"
#include "game/run/Enemy.h"
#include "game/run/EnemyHealth.h"
#include "game/run/WallShieldArrowResponse.h"

namespace quiver::LevelBuild {

using LevelLayout::ToVec3;

// By EnemyType's value (giant, regular, minion, horde, shield), then the look of a value beyond them.
constexpr EnemyLook ENEMY_LOOKS[] = {
    {1.8f, 1.8f, 4.0f, {0.45f, 0.25f, 0.65f}}, {1.0f, 1.0f, 2.6f, {0.85f, 0.25f, 0.20f}},
    {0.7f, 0.8f, 2.6f, {0.95f, 0.60f, 0.15f}}, {0.45f, 1.8f, 2.6f, {0.30f, 0.70f, 0.30f}},
    {1.0f, 2.2f, 2.6f, {0.55f, 0.65f, 0.75f}}, {1.0f, 1.0f, 2.6f, {1.0f, 1.0f, 1.0f}},
};
// The extra entry is the fallback look, which must stay last. This checks only the number of
// entries; their order still has to follow the enum's values by hand.
static_assert(std::size(ENEMY_LOOKS) == ENEMY_TYPE_NAMES.size() + 1, "a look for every kind of enemy");

// The unsigned cast turns a negative value into a huge one, so anything outside the known kinds
// lands on the last entry: with six entries, a value of 7 is read as index 5.
EnemyLook LookOf(EnemyType type) {
  constexpr uint32_t OTHER = std::size(ENEMY_LOOKS) - 1;
  const uint32_t index = static_cast<uint32_t>(type);
  return ENEMY_LOOKS[index < OTHER ? index : OTHER];
}

std::string NumberedName(const char* prefix, size_t number) { return JoinText(prefix, number); }

std::string NumberedName(const char* prefix, size_t number, std::string_view kind) {
  return JoinText(prefix, number, "_", kind);
}

namespace {

Node& DressMeshChild(Node& node, MeshKind kind, Vec3 position, Vec3 scale, const Material& material) {
  node.SetLocalPosition(position);
  node.SetLocalScale(scale);
  node.AddComponent<MeshRenderer>(kind, material);
  return node;
}

}  // namespace

Node& MeshChild(Node& parent, const std::string& name, MeshKind kind, Vec3 position, Vec3 scale, Material material) {
  return DressMeshChild(parent.CreateChild(name), kind, position, scale, material);
}

Node& MeshChild(Node& parent, const char* name, MeshKind kind, Vec3 position, Vec3 scale, Material material) {
  return DressMeshChild(parent.CreateChild(name), kind, position, scale, material);
}

void SideBoxes(Node& node, const char* left, const char* right, float width, float inset, float y, float z, Vec3 scale,
               const Material& look) {
  for (const float side : {-1.0f, 1.0f}) {
    MeshChild(node, side < 0 ? left : right, MeshKind::Box, {side * (width * 0.5f + inset), y, z}, scale, look);
  }
}

// The node must already have its MeshRenderer, so call this after the mesh is added, as the
// MeshChild calls here do.
void CastShadow(Node& node, float radius) {
  MeshRenderer* mesh = node.GetComponent<MeshRenderer>();
  mesh->CastsShadow = true;
  mesh->ShadowRadius = radius;
}

void ExtendRoad(std::vector<Vec3>& points, bool atStart, float metres) {
  // A single point gives no direction to continue in, so the road is left as it is.
  if (points.size() < 2) return;
  const Vec3 end = atStart ? points.front() : points.back();
  const Vec3 next = atStart ? points[1] : points[points.size() - 2];
  const Vec3 along = end - next;
  const float length = glm::length(along);
  // Written as a negated comparison so that a NaN length is turned away too, along with two end
  // points that nearly coincide and would make the division below meaningless.
  if (!(length > 1e-4f)) return;
  const Vec3 outward = along / length;
  std::vector<Vec3> extra;
  // Starts at 1 so the existing end point is not repeated. The small tolerance keeps the last
  // point when metres falls just short of a whole number; a real fraction is dropped, so 2.5 adds
  // points at 1 and 2.
  for (float d = 1.0f; d <= metres + 1e-3f; d += 1.0f) extra.push_back(end + outward * d);
  if (atStart) {
    // The new points run outward from the road, so they go in reversed to keep the line in travel
    // order: with the start at z = 0 and 3 metres, the list becomes -3, -2, -1, 0.
    points.insert(points.begin(), extra.rbegin(), extra.rend());
  } else {
    points.insert(points.end(), extra.begin(), extra.end());
  }
}

// A stuck arrow: the enemy turns its copy 90 degrees about world x, so the mesh inside is turned
// back to point along the track, its tip just inside the chest.
static void StuckArrowTemplate(Node& root) {
  Node& mesh = root.CreateChild("Mesh");
  mesh.SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
  mesh.SetLocalPosition({0.0f, -0.35f, 0.0f});
  mesh.AddComponent<MeshRenderer>(MeshKind::Arrow);
}

// Handed to CoinCarrier by address, as StuckArrowTemplate is to the health and shield components,
// so it has to remain a plain function that fills the node it is given.
static void CoinBurstTemplate(Node& root) {
  ParticleEffect& effect = root.AddComponent<ParticleEffect>();
  effect.Burst = ParticlePresets::CoinBurst();
  effect.PlayOnAwake = true;
  effect.DestroyWhenDone = true;
}

std::vector<Vec3> TrackPoints(const std::vector<std::vector<float>>& points) {
  std::vector<Vec3> out;
  for (const std::vector<float>& p : points) out.push_back(ToVec3(p));
  return out;
}

// The ribbon is computed here from the points as they stand, so any ExtendRoad must come first.
MeshRenderer& AddRoad(Node& node, const std::vector<Vec3>& points, const TrackRibbonStyle& style) {
  return node.AddComponent<MeshRenderer>(std::make_shared<const MeshData>(BuildTrackRibbon(points, style)));
}

TextLabel& LabelChild(Node& node, Vec3 at, std::string text, float size) {
  Node& label = node.CreateChild("Label");
  label.SetLocalPosition(at);
  return label.AddComponent<TextLabel>(std::move(text), size);
}

SplinePositioner& PlaceOn(Node& node, Spline& track, double at, float x) {
  SplinePositioner& positioner = node.AddComponent<SplinePositioner>();
  positioner.SetSpline(&track);
  positioner.SetPercent(at);
  positioner.SetOffset({x, 0.0f, 0.0f});
  return positioner;
}

Enemy& BuildPlacedEnemy(Node& parent, const char* prefix, size_t index, Spline& track, const LevelEnemy& entry) {
  // The kind must be a name that ParseEnemyKind knows: the result is dereferenced without a test.
  const EnemyType type = *LevelLayout::ParseEnemyKind(entry.Kind);
  Node& node = parent.CreateChild(NumberedName(prefix, index, entry.Kind));
  PlaceOn(node, track, entry.At, entry.X);
  return BuildEnemyParts(node, type, entry.PaysCoins);
}

Enemy& BuildEnemyParts(Node& node, EnemyType type, bool paysCoins) {
  const EnemyLook look = LookOf(type);
  {
    // Everything that should topple goes under this child. The death clip moves "Body" only, so
    // the trigger on the parent node does not tip with it.
    Node& body = node.CreateChild("Body");
    const Material skin{look.Color, 1.0f, true};
    const float s = look.Scale;
    if (type == EnemyType::shield) {
      CastShadow(MeshChild(body, "Wall", MeshKind::Box, {0.0f, 0.9f, 0.0f}, {2.2f, 1.8f, 0.25f}, skin), 1.1f);
    } else if (type == EnemyType::horde) {
      for (int i = 0; i < 6; ++i) {
        // The six figures spread evenly from x = -0.7 to 0.7, centred on the node, with every
        // second one set 0.35 further along z to form two staggered rows.
        const Vec3 at{-0.7f + 0.28f * static_cast<float>(i), 0.0f, (i % 2 == 0) ? 0.0f : 0.35f};
        Node& figure = body.CreateChild(NumberedName("Member_", static_cast<size_t>(i)));
        figure.SetLocalPosition(at);
        BuildFigure(figure, s, skin);
      }
    } else {
      BuildFigure(body, s, skin);
    }
    Node& chest = body.CreateChild("ChestPoint");
    // Half of a figure's height: a giant at scale 1.8 stands 4.68 tall and has its chest at 2.34.
    // The shield's wall does not use the scale, so it gets fixed numbers; its front face is at
    // 0.125, and 0.15 puts the point just ahead of it.
    const float chestHeight = type == EnemyType::shield ? 1.0f : 1.3f * s;
    const float chestFront = type == EnemyType::shield ? 0.15f : 0.4f * s;
    chest.SetLocalPosition({0.0f, chestHeight, -chestFront});

    // Raised by half its height so that the box stands on the node's origin: a giant's 4.0 tall
    // trigger is centred at 2.0.
    AddTrigger(node, {look.TriggerWidth, look.TriggerHeight, 0.8f}, {0.0f, look.TriggerHeight * 0.5f, 0.0f});

    AnimationController& animator = node.AddComponent<AnimationController>();
    FallOverSettings fall;
    fall.TargetPath = "Body";
    animator.AddState(Enemy::DEATH_STATE, AnimationClips::FallOver(fall));

    EnemyHealth& health = node.AddComponent<EnemyHealth>();
    health.enemyType = type;
    health.arrowToSpawn = &StuckArrowTemplate;
    health.chestPoint = &chest;
    Enemy& enemy = node.AddComponent<Enemy>();
    enemy.Animator = &animator;
    // An enemy that pays nothing simply has no CoinCarrier.
    if (paysCoins) node.AddComponent<CoinCarrier>().BurstTemplate = &CoinBurstTemplate;
    if (type == EnemyType::shield) node.AddComponent<WallShieldArrowResponse>().arrowToSpawn = &StuckArrowTemplate;
    return enemy;
  }
}

// The torso fills 0 to 2 x s and the head 2 x s to 2.6 x s, so they touch at any scale; a minion
// at 0.7 is 1.82 tall. Only the torso casts a shadow, which serves for the whole figure.
void BuildFigure(Node& parent, float s, const Material& skin) {
  CastShadow(MeshChild(parent, "Torso", MeshKind::Capsule, {0.0f, s, 0.0f}, {0.8f * s, s, 0.8f * s}, skin), 0.55f * s);
  MeshChild(parent, "Head", MeshKind::Sphere, {0.0f, 2.3f * s, 0.0f}, {0.6f * s, 0.6f * s, 0.6f * s}, skin);
}

// Call after BuildEnemyParts, and with the same type: without a "Body" child nothing is built, and
// another type's scale would put the crown at the wrong height. At 2.52 x s the band circles the
// head just below its top at 2.6 x s.
void BuildCrown(Node& enemy, EnemyType type) {
  Node* body = enemy.Find("Body");
  if (!body) return;
  const float s = LookOf(type).Scale;
  Node& crown = body->CreateChild("Crown");
  crown.SetLocalPosition({0.0f, 2.52f * s, 0.0f});
  MeshChild(crown, "Band", MeshKind::Cylinder, {0.0f, 0.0f, 0.0f}, {0.46f * s, 0.07f * s, 0.46f * s}, CROWN);
  constexpr int POINTS = 5;
  for (int i = 0; i < POINTS; ++i) {
    // Points stand 72 degrees apart, the first toward +z. Their circle of 0.19 x s lies inside the
    // band's radius of 0.23 x s.
    const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(POINTS);
    MeshChild(crown, NumberedName("Point_", static_cast<size_t>(i)), MeshKind::Cone,
              {0.19f * s * std::sin(angle), 0.17f * s, 0.19f * s * std::cos(angle)}, {0.13f * s, 0.2f * s, 0.13f * s},
              CROWN);
  }
}

BoxCollider& AddTrigger(Node& node, Vec3 size, Vec3 center) {
  BoxCollider& box = node.AddComponent<BoxCollider>();
  box.IsTrigger = true;
  box.Size = size;
  box.Center = center;
  return box;
}

void BuildFinishStripe(Node& node, float width) {
  // The trigger reaches half a metre past each edge of the road, so a road 6 wide gets a box 7
  // wide.
  AddTrigger(node, {width + 1.0f, FINISH_HEIGHT, 0.4f}, {0.0f, FINISH_HEIGHT * 0.5f, 0.0f});
  // Centred at half its thickness, the stripe rests on the road instead of sinking into it.
  MeshChild(node, "Stripe", MeshKind::Box, {0.0f, 0.02f, 0.0f}, {width, 0.04f, 0.8f}, {{1.0f, 1.0f, 1.0f}, 1.0f, false});
}

VirtualCamera& AddFollowCamera(Node& node, const LevelCamera& settings, int32_t priority) {
  VirtualCamera& camera = node.AddComponent<VirtualCamera>();
  // The argument decides; settings.Priority is not read here, so a caller that wants the file's
  // value must pass it.
  camera.SetPriority(priority);
  camera.FieldOfView = settings.FieldOfView;
  ThirdPersonFollow& body = camera.AddThirdPersonFollow();
  body.ShoulderOffset = LevelLayout::ToVec3(settings.ShoulderOffset);
  body.CameraDistance = settings.Distance;
  body.Damping = LevelLayout::ToVec3(settings.Damping);
  camera.AddComposer().TrackedObjectOffset = LevelLayout::ToVec3(settings.TrackedOffset);
  return camera;
}

VirtualCamera& BuildEndCamera(Node& rig, const char* name, const LevelEndCamera& settings) {
  Node& node = rig.CreateChild(name);
  const Vec3 at = ToVec3(settings.Position);
  node.SetLocalPosition(at);
  // LookAt is a point in the rig's frame, not a direction, so the position is subtracted first:
  // the default settings look along (0, -9, 30). The two points must differ, since a zero vector
  // cannot be normalised.
  node.SetLocalRotation(LookRotation(glm::normalize(ToVec3(settings.LookAt) - at)));
  VirtualCamera& camera = node.AddComponent<VirtualCamera>();
  camera.SetPriority(0);
  camera.FieldOfView = settings.FieldOfView;
  return camera;
}

}  // namespace quiver::LevelBuild
