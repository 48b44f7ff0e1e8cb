#pragma once
// HapticAPI: the one place gameplay and interface code ask for a short vibration. Each operation
// plays its kind at once through the haptic feedback component; nothing is queued or rate-limited.
//
// One of the few globals of the game, on purpose: kills, gates, popups and the upgrade panel in
// different scenes all play through it. Created on the first call of Instance(), it lives until
// the process ends (tests call ResetForTests()). Main loop only.
//
// It owns the feedback component. The host gives it the device's backend once at start-up (on the
// web the browser's vibration):  HapticAPI::Instance().Feedback().SetBackend(MakeWebVibrationBackend());
// Tests read what was played from Feedback().Played().
//
//   HapticAPI::Instance().TriggerEnemyKill();

#include <memory>

#include "sdk/haptics/HapticFeedback.h"
#include "sdk/haptics/HapticKind.h"

namespace quiver {

class HapticAPI {
 public:
  static HapticAPI& Instance();
  // Tests only: the next Instance() creates a fresh facade with an empty record.
  static void ResetForTests();

  HapticAPI(const HapticAPI&) = delete;
  HapticAPI& operator=(const HapticAPI&) = delete;

  void TriggerEnemyKill() { Trigger(sdk::HapticKind::LightImpact); }      // an enemy dies
  void TriggerGatePassed() { Trigger(sdk::HapticKind::HeavyImpact); }     // the swarm passes a gate
  void TriggerButtonPressed() { Trigger(sdk::HapticKind::HeavyImpact); }  // a popup starts to hide
  void TriggerLevelSuccess() { Trigger(sdk::HapticKind::Success); }       // the last boss goes down
  void TriggerShieldHit() { Trigger(sdk::HapticKind::Warning); }          // kept for shields; unused
  void Trigger(sdk::HapticKind kind) {
    if (_enabled) _feedback.Play(kind);
  }
  // The player's Vibration setting: off, nothing plays (the settings panel sets it).
  void SetEnabled(bool on) { _enabled = on; }
  [[nodiscard]] bool IsEnabled() const { return _enabled; }

  [[nodiscard]] sdk::HapticFeedback& Feedback() { return _feedback; }

 private:
  HapticAPI() = default;

  static std::unique_ptr<HapticAPI> _instance;
  sdk::HapticFeedback _feedback;
  bool _enabled = true;
};

}  // namespace quiver
