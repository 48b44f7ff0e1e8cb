#pragma once
// The haptic feedback component, run locally: plays one kind at once, with nothing queued or
// rate-limited. Every play writes the debug line "Haptic feedback: <kind>" (kind as in
// HapticKindName), counts the kind, is kept in order for tests, and goes to the backend if one is
// set (the browser's vibration on the web, see WebVibrationBackend.h).
//
// What it does not do: decide when to play (the game's HapticAPI does), or check for the first
// user gesture a browser wants before vibrating (the browser then just stays still).

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "sdk/haptics/HapticBackend.h"
#include "sdk/haptics/HapticKind.h"

namespace quiver::sdk {

class HapticFeedback {
 public:
  HapticFeedback() = default;
  explicit HapticFeedback(std::unique_ptr<HapticBackend> backend) : _backend(std::move(backend)) {}

  void Play(HapticKind kind);

  // How often each kind has played since creation (or the last ClearRecord).
  [[nodiscard]] int64_t Count(HapticKind kind) const { return _counts[static_cast<size_t>(kind)]; }
  // Every kind played, oldest first. One byte a play: an hour of steady gate runs stays small.
  [[nodiscard]] const std::vector<HapticKind>& Played() const { return _played; }
  void ClearRecord();

  void SetBackend(std::unique_ptr<HapticBackend> backend) { _backend = std::move(backend); }

 private:
  std::unique_ptr<HapticBackend> _backend;
  std::array<int64_t, HAPTIC_KIND_COUNT> _counts{};
  std::vector<HapticKind> _played;
};

}  // namespace quiver::sdk
