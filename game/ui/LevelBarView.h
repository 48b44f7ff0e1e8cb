#pragma once
// LevelBarView: the level bar, "Level " and the raw level (the number the player sees, which keeps
// counting past the authored levels: raw level 27 reads "Level 27" whichever scene it plays).
// It belongs to the level scene and reads the raw level once, when it starts, so each level shows
// its own number.
//
// HandleTapped asks the level loader for the next level. Nothing in the game calls it; bind it to
// a control where the scene is built (a TapDetector's OnTapped) to offer a skip.
//
// Steps:
//   Start()   Label = "Level " + raw level (the preference "Level", 1 when absent)

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"

namespace quiver {

class TextLabel;

class LevelBarView : public Component {
 public:
  static constexpr const char* LABEL_PREFIX = "Level ";

  // The label the level is written to, set when the scene is built.
  TextLabel* Label = nullptr;

  // "Level 12" for raw level 12.
  [[nodiscard]] static std::string TextFor(int32_t rawLevel);

  // -- steps --
  void Start() override;

  // -- handlers --
  // Starts the loader's next-level sequence (unload this level, count the raw level up, load the
  // next). Through the loader's guarded entry point, so a tap during a level change is ignored.
  void HandleTapped();
};

}  // namespace quiver
