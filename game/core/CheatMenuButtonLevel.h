#pragma once
// CheatMenuButtonLevel: one button of the cheat menu's level list. It shows a scene's name and,
// when tapped, asks its menu to jump to that scene's build index.
//
// The list's template button is built once into the level list and kept hidden; the menu builds
// a copy of it for every level scene each time the list opens (CheatMenuManager), carrying
// cheatMenuManager over to the copy and configuring it with the scene's name and index.
//
//   button.OnClick.Subscribe(&level, &CheatMenuButtonLevel::ButtonLoadClicked);  // scene data
//   level.Configure("Level_3", 4);

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"

namespace quiver {

class CheatMenuManager;
class TextLabel;

class CheatMenuButtonLevel : public Component {
 public:
  CheatMenuManager* cheatMenuManager = nullptr;  // the owning menu (a node of the same scene)
  TextLabel* txtNameLevel = nullptr;             // shows the scene name
  std::string levelToLoad;                       // the scene name
  int32_t levelIndexToLoad = 0;                  // the scene's build index

  // Shows levelName on the label and remembers the scene to load.
  void Configure(std::string levelName, int32_t levelIndex);
  // The tap: the menu changes to this button's scene.
  void ButtonLoadClicked();
};

}  // namespace quiver
