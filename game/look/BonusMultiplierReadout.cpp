#include "game/look/BonusMultiplierReadout.h"

#include <algorithm>

#include "engine/core/NumberText.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/spline/SplineFollower.h"
#include "engine/ui/TextLabel.h"
#include "game/economy/WalletAPI.h"
#include "game/levelend/LevelEndBonusWithMultipliers.h"

namespace quiver {

std::string BonusMultiplierReadout::TextFor(float multiplier) {
  std::string text = "x";
  AppendNumber(text, static_cast<double>(multiplier), Notation::Fixed, 1);
  return text;
}

void BonusMultiplierReadout::Start() {
  if (const Node* root = GetWorld().FindWithTag("Gameplay")) {
    if (auto* bonus = root->GetComponentInChildren<LevelEndBonusWithMultipliers>(true))
      _bonusNode = bonus->GetNode().Ref();
  }
  // The bonus end may sit beside the level's Gameplay rather than below it.
  if (!GetWorld().Resolve(_bonusNode)) {
    if (const Node* scene = GetNode().GetScene() ? &GetNode().GetScene()->Root() : nullptr) {
      if (auto* bonus = scene->GetComponentInChildren<LevelEndBonusWithMultipliers>(true))
        _bonusNode = bonus->GetNode().Ref();
    }
  }
  if (Panel) Panel->SetActive(false);
}

void BonusMultiplierReadout::Update() {
  const Node* node = GetWorld().Resolve(_bonusNode);
  const auto* bonus = node ? node->GetComponent<LevelEndBonusWithMultipliers>() : nullptr;
  // Running: the bonus end is on and its run has begun (it has taken over the swarm's follower).
  const bool running = bonus && node->ActiveInHierarchy() && bonus->Follower();
  if (!running) return;
  // The wallet's multiplier is what the platforms have made of every payout so far.
  _reached = std::max(_reached, WalletAPI::Instance().Multiplier);
  if (Panel && !Panel->ActiveSelf()) Panel->SetActive(true);
  if (Value) {
    std::string text = TextFor(_reached);
    if (text != Value->GetText()) Value->SetText(std::move(text));
  }
}

}  // namespace quiver
