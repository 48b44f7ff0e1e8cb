/*
 * Paints a struck enemy white for a moment and throws out shards where it dies. The flash is
 * polled from the health's gotAlreadyHit, while the burst answers the enemy's event, so neither
 * waits for the other. The burst gets a node created through the scene, where HitBurst moves the
 * shards and at last destroys them with it.
 */
#include "game/ui/EnemyHitFeedback.h"

#include <cmath>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "game/run/Enemy.h"
#include "game/run/EnemyHealth.h"

namespace quiver {

namespace {

const Material FLASH{Vec3(1.0f), 1.0f, false};                // flat white
const Material SHARD{Vec3(1.0f, 0.86f, 0.42f), 1.0f, false};  // bright amber, lit by nothing

// A shard's direction: evenly round the enemy, every other one higher, none drawn at random.
Vec3 ShardDirection(int i) {
  // With 10 shards the step is 36 degrees: shard 0 points along (1, 0.9, 0) and shard 5 along (-1,
  // 0.35, 0) before normalizing.
  const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(EnemyHitFeedback::SHARDS);
  const float up = i % 2 == 0 ? 0.9f : 0.35f;
  return glm::normalize(Vec3(std::cos(angle), up, std::sin(angle) * 0.6f));
}

}  // namespace

void EnemyHitFeedback::Start() {
  _health = GetNode().GetComponent<EnemyHealth>();
  if (Enemy* enemy = GetNode().GetComponent<Enemy>()) {
    // Ends with the level, as the enemy does.
    enemy->OnOutOfHitPoints.Subscribe(this, &EnemyHitFeedback::HandleOutOfHitPoints);
  }
}

void EnemyHitFeedback::Update() {
  // The countdown must stand before the early return below: _struck stays true after the strike,
  // so a flash counted down later would never end.
  if (_flashLeft > 0.0f) {
    _flashLeft -= GetWorld().GetTime().DeltaTime;
    if (_flashLeft <= 0.0f) EndFlash();
  }
  if (_struck || !_health || !_health->gotAlreadyHit) return;
  _struck = true;
  _painted.clear();
  for (MeshRenderer* renderer : GetNode().GetComponentsInChildren<MeshRenderer>()) {
    // The surface is saved before it is overwritten; the flash keeps the part's own opacity.
    _painted.push_back({renderer->GetNode().Ref(), renderer->Surface});
    renderer->Surface = Material{FLASH.Color, renderer->Surface.Opacity, false};
  }
  _flashLeft = FLASH_SECONDS;
}

void EnemyHitFeedback::EndFlash() {
  for (const Painted& p : _painted) {
    Node* part = GetWorld().Resolve(p.Part);
    if (MeshRenderer* renderer = part ? part->GetComponent<MeshRenderer>() : nullptr) renderer->Surface = p.Surface;
  }
  _painted.clear();
  _flashLeft = 0.0f;
}

void EnemyHitFeedback::HandleOutOfHitPoints(Enemy& /*enemy*/, EnemyHealth& health) {
  Scene* scene = GetNode().GetScene();
  if (!scene) return;
  const Node* chest = health.chestPoint;
  Node& burst = scene->CreateNode("HitBurst");
  burst.SetLocalPosition(chest ? chest->Position() : GetNode().Position() + Vec3(0.0f, 1.0f, 0.0f));
  for (int i = 0; i < SHARDS; ++i) {
    Node& shard = burst.CreateChild("Shard");
    shard.SetLocalScale(Vec3(SHARD_SIZE));
    shard.AddComponent<MeshRenderer>(MeshKind::Box, SHARD);
  }
  burst.AddComponent<HitBurst>();
}

void HitBurst::Update() {
  _age += GetWorld().GetTime().DeltaTime;
  const float t = _age / EnemyHitFeedback::BURST_SECONDS;
  // Leaving here at t = 1 keeps the shards' scale from turning negative.
  if (t >= 1.0f) {
    GetNode().Destroy();
    return;
  }
  // Halfway, at t = 0.5, out is 0.75: a shard is 1.35 m along its direction, 0.3 m lower, and 0.14
  // m in size.
  const float out = 1.0f - (1.0f - t) * (1.0f - t);  // fast, then easing off
  for (size_t i = 0; i < GetNode().ChildCount(); ++i) {
    Node& shard = GetNode().Child(i);
    shard.SetLocalPosition(ShardDirection(static_cast<int>(i)) * (EnemyHitFeedback::BURST_REACH * out) +
                           Vec3(0.0f, -1.2f * t * t, 0.0f));  // falling a little at the end
    shard.SetLocalScale(Vec3(EnemyHitFeedback::SHARD_SIZE * (1.0f - t)));
  }
}

}  // namespace quiver
