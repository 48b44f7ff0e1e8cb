/*
 * Turns a sideways drag into one number p that scales every arrow's formation place. Spread queues
 * two delayed calls, one that opens the drag and one that hands the arrows on. In between, Update
 * works out p from the finger's distance to _touchedAt plus _currentPercent, the spread kept from
 * earlier drags, and PlaceArrows applies it.
 */
#include "game/levelend/ArrowsSpreader.h"

#include <algorithm>
#include <utility>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "game/base/PreferenceKeys.h"
#include "game/run/Arrow.h"
#include "game/ui/SpreadTutorialView.h"
#include "game/base/SceneTags.h"

namespace quiver {

void ArrowsSpreader::OnEnable() {
  Arrows = GetWorld().FindWithTag(Tags::ARROWS);
  _arrowsRef = Arrows ? Arrows->Ref() : NodeRef{};
}

void ArrowsSpreader::Spread(ArrowList arrows, ThrowRequestedCallback onThrowRequested) {
  Node& self = GetNode();
  Tween::DelayedCall(self, SPREAD_START_DELAY, [this] { HandleSpreadStart(); });
  _arrows = std::move(arrows);
  _onThrowRequested = std::move(onThrowRequested);
  ++_spreads;
  for (Arrow* arrow : _arrows) arrow->ResetToInitialPosition(RESET_DURATION);
  _touchedAt = -1.0f;
  if (Wide) Wide->SetPriority(WIDE_PRIORITY);
  // Resolved through the handle because the container was found at enable time and may be gone by
  // now.
  if (Node* container = GetWorld().Resolve(_arrowsRef)) {
    _moveTween = Tween::MoveLocalZ(*container, GLIDE_TARGET_Z, GLIDE_SPEED).SetSpeedBased().SetEase(Ease::Linear);
  } else {
    Log::Error(
        "ArrowsSpreader: no object tagged \"Arrows\" was found when the spreader was enabled; "
        "the arrows do not glide forward (tag the arrow pool's container \"Arrows\")");
  }
  Tween::DelayedCall(self, THROW_REQUEST_DELAY, [this] { HandleThrowRequest(); });
  self.SetActive(true);
}

void ArrowsSpreader::HandleSpreadStart() {
  World& world = GetWorld();
  const int32_t rawLevel = world.GetSystem<Preferences>().Store().GetInt(PreferenceKeys::Level, 1);
  if (rawLevel <= LAST_HINTED_LEVEL) {
    Node* ui = world.FindWithTag(Tags::UI);
    SpreadTutorialView* hint = ui ? ui->GetComponentInChildren<SpreadTutorialView>(true) : nullptr;
    if (hint) hint->Show();
  }
  _canSpread = true;
}

void ArrowsSpreader::HandleThrowRequest() {
  Node& self = GetNode();
  if (!self.ActiveInHierarchy()) return;
  _moveTween.Kill(false);
  _moveTween = {};
  if (CloseUp) CloseUp->SetPriority(CLOSE_UP_PRIORITY);
  // Taken out for the call, which may spread again and so replace it; put back when it did not.
  ThrowRequestedCallback onThrowRequested = std::move(_onThrowRequested);
  const uint32_t spreads = _spreads;
  if (onThrowRequested) onThrowRequested(_arrows);
  if (_spreads == spreads) _onThrowRequested = std::move(onThrowRequested);
  self.SetActive(false);
}

void ArrowsSpreader::Update() {
  if (!_canSpread) return;
  const Input& input = GetWorld().GetSystem<Input>();
  const float width = input.ScreenSize().x;
  const float halfWidth = width * 0.5f;
  if (halfWidth <= 0.0f) return;
  const float x = input.PointerPosition().x;
  if (input.GetPointerHeld()) {
    // A negative _touchedAt means no anchor is set, so the first held frame starts from p =
    // _currentPercent.
    if (_touchedAt < 0.0f) _touchedAt = x;
    // On a screen 1000 pixels wide with nothing kept, a drag from x 300 to 550 gives p = 0.5.
    float p = _currentPercent + (x - _touchedAt) / halfWidth;
    if (p < 0.0f) {
      // Any leftward spread flips the formation at once: the depth collapses before it widens.
      p = std::min(p, LEFT_JUMP);
      // With halfWidth 500, 0.25 kept and the finger at x 100, the anchor becomes 100 + 1.25 * 500
      // = 725, and 0.25 + (100 - 725) / 500 is -1.
      if (p < -1.0f) {
        // Re-anchor so that this finger position reads exactly -1: held there (or further left)
        // the fan stays at its full mirrored width, and it narrows only as the finger comes back.
        _touchedAt = x + (1.0f + _currentPercent) * halfWidth;
        p = -1.0f;
      }
    }
    if (p > 1.0f) {
      _touchedAt = x - halfWidth;
      p = 1.0f;
    }
    PlaceArrows(p);
  } else if (_touchedAt > 0.0f) {
    // A leftward spread is kept as 0, so the next press starts from the plain formation.
    _currentPercent = std::clamp(_currentPercent + (x - _touchedAt) / halfWidth, 0.0f, 1.0f);
    _touchedAt = -1.0f;
  }
}

void ArrowsSpreader::PlaceArrows(float p) {
  // p = 1 gives factors of 31, 1.6 and 16. The jump to -0.065 gives about -0.95, 0.96 and 0.025,
  // which mirrors the width and flattens the depth almost to nothing.
  const Vec3 factor{30.0f * p + 1.0f, 0.6f * p + 1.0f, 15.0f * p + 1.0f};
  for (Arrow* arrow : _arrows) {
    // Scales the stored place, not the current one, so repeated calls do not compound.
    arrow->GetNode().SetLocalPosition(arrow->InitialLocalPosition * factor);
  }
}

}  // namespace quiver
