#include "game/ui/EnemyHitPoints.h"

#include <algorithm>
#include <string>

#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Node.h"
#include "engine/ui/TextLabel.h"
#include "game/run/EnemyHealth.h"

namespace quiver {

void EnemyHitPoints::Start() {
  _health = GetNode().GetComponent<EnemyHealth>();
  if (!_health) return;
  const BoxCollider* box = GetNode().GetComponent<BoxCollider>();
  float top = box ? box->Center.y + box->Size.y * 0.5f : 2.0f;
  // The body may stand taller than the box the arrows strike (a giant's head): clear the meshes too.
  const float base = GetNode().Position().y;
  for (const MeshRenderer* mesh : GetNode().GetComponentsInChildren<MeshRenderer>(true)) {
    const Node& part = mesh->GetNode();
    top = std::max(top, part.Position().y + part.LocalScale().y * 0.5f - base);
  }
  Node& node = GetNode().CreateChild("HitPoints");
  node.SetLocalPosition({0.0f, top + ABOVE_THE_BOX, 0.0f});
  _label = &node.AddComponent<TextLabel>(std::string(), LABEL_SIZE);
  _label->Color = Vec4(1.0f, 0.93f, 0.80f, 1.0f);  // warm white, apart from the gates' pure white
  _label->MinScreenSize = MIN_SCREEN_SIZE;
  // Gone as the swarm comes right up to the enemy (the number would cover the strike), and far
  // rows fade out like the gates' labels.
  _label->Fade = LabelDistanceFade{3.0f, 5.5f, 38.0f, 55.0f};
  Update();
}

void EnemyHitPoints::Update() {
  if (!_health || !_label) return;
  if (_health->gotAlreadyHit) {
    _label->GetNode().SetActive(false);
    return;
  }
  // The number is written out only when it changes: most frames it stands still.
  if (_written && _health->maxHealth == _shown) return;
  _shown = _health->maxHealth;
  _written = true;
  std::string text = std::to_string(_shown);
  if (text != _label->GetText()) _label->SetText(std::move(text));
}

}  // namespace quiver
