#include "game/base/LevelNumbers.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "engine/core/Log.h"
#include "game/base/GameplayConsts.h"

namespace quiver {

int32_t FoldLevel(int32_t rawLevel, int32_t restartFromLevel) {
  constexpr int32_t last = GameplayConsts::MAX_LEVELS;
  if (rawLevel <= last) return rawLevel;
  const int32_t restart = std::clamp(restartFromLevel, int32_t{1}, last);
  const int32_t loopLength = last - restart + 1;
  // rawLevel > last >= restart, so the difference is positive and cannot overflow.
  return restart + (rawLevel - restart) % loopLength;
}

int32_t ClampRestartFromLevel(int32_t restartFromLevel) {
  // Level numbers are read on every level load: report a bad value once, not on every read, and
  // again only once the remote value has changed.
  static std::optional<int32_t> lastReported;
  const int32_t clamped = std::clamp(restartFromLevel, int32_t{1}, GameplayConsts::MAX_LEVELS);
  if (clamped == restartFromLevel) {
    lastReported.reset();
  } else if (lastReported != restartFromLevel) {
    lastReported = restartFromLevel;
    Log::Warning("RestartFromLevel ", restartFromLevel, " is outside 1 to ", GameplayConsts::MAX_LEVELS,
                 "; playing on from level ", clamped,
                 " instead. Set the remote value \"RestartFromLevel\" to an authored level.");
  }
  return clamped;
}

int32_t RawLevelFromStored(int32_t storedLevel) {
  static std::optional<int32_t> lastReported;
  if (storedLevel >= 1) {
    lastReported.reset();
    return storedLevel;
  }
  if (lastReported != storedLevel) {
    lastReported = storedLevel;
    Log::Warning("Stored \"Level\" ", storedLevel, " is no level (levels start at 1); playing level 1 instead.");
  }
  return 1;
}

int32_t NextRawLevel(int32_t rawLevel) {
  return rawLevel == std::numeric_limits<int32_t>::max() ? rawLevel : rawLevel + 1;
}

}  // namespace quiver
