#include "game/ui/FlyingCoins.h"

#include <utility>

#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/FadeGroup.h"

namespace quiver {

void FlyingCoins::FlyTo(Vec3 target, Callback<void()> onReached) {
  Random& random = Random::Shared();
  for (FadeGroup* coin : Coins) {
    if (!coin) continue;
    const float rx = random.Range(-SPREAD, SPREAD);
    const float ry = random.Range(-SPREAD, SPREAD);
    Node& node = coin->GetNode();
    // Each coin's sequence belongs to its own node, so a coin that goes takes only its own flight.
    Sequence flight = Tween::NewSequence(node);
    flight.Insert(0.0f, Tween::Fade(*coin, 1.0f, POP_FADE_SECONDS));
    flight.Insert(0.0f, Tween::MoveLocal(node, Vec3(rx, ry, 0.0f), POP_MOVE_SECONDS));
    flight.Insert(FLY_AT, Tween::Move(node, target, FLY_SECONDS));
    flight.Insert(VANISH_AT, Tween::Fade(*coin, 0.0f, VANISH_SECONDS));
  }
  if (onReached) Tween::DelayedCall(GetNode(), REACHED_AFTER, std::move(onReached));
}

}  // namespace quiver
