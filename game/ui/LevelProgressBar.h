#pragma once
// LevelProgressBar: a thin bar under the level label that fills as the swarm rides from the start
// of the track to the finish line, so the player has a sense of how far the level has come. It only
// shows; nothing in the game reads it.
//
// How far: the swarm's straight-line distance to the finish line, against that distance when the
// level started (tracks bend, but they run towards their finish). It never goes back, and it is
// full from the moment the finish line is passed.
//
// Steps:
//   Start()    finds the level's navigator (below the object tagged "Gameplay"), its swarm holder
//              and finish line, and shows an empty bar
//   Update()   shows the progress

#include "engine/core/NodeRef.h"
#include "engine/scene/Component.h"

namespace quiver {

class RectTransform;

class LevelProgressBar : public Component {
 public:
  // -- set when the scene is built --
  RectTransform* Fill = nullptr;  // anchored at its left end; its width is FullWidth times the progress
  float FullWidth = 0.0f;         // reference units

  // -- steps --
  void Start() override;
  void Update() override;

  [[nodiscard]] float Progress() const { return _progress; }  // 0 at the start .. 1 at the finish

 private:
  void Show(float progress);

  NodeRef _gameplayNode;
  float _startDistance = -1.0f;
  float _progress = 0.0f;
};

}  // namespace quiver
