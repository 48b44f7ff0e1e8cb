#pragma once
// The game's two global limits.

#include <cstdint>

namespace quiver {

struct GameplayConsts {
  static constexpr int32_t MAX_LEVELS = 20;   // authored level scenes, "Level_1" to "Level_20"
  static constexpr int32_t MAX_ARROWS = 300;  // the most arrows laid out in the bonus run's row
};

}  // namespace quiver
