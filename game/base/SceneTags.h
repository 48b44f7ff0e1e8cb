#pragma once
// The names the game's parts find each other by: the tags of the level's objects, the tags of
// "Main"'s objects, and the scene names of the build list. A part that looks an object up
// (FindWithTag, CompareTag) and the builder that tags it both name the constant here, so a tag
// cannot drift between them.
//
// Not here: node names (they are for people reading the tree; only the tags are looked up).

namespace quiver::Tags {

// -- objects of a level scene (game/content/level builds them) --
inline constexpr const char* GAMEPLAY = "Gameplay";                // Gameplay + ArrowSpawner
inline constexpr const char* DOORS = "Doors";                      // every gate row, as children
inline constexpr const char* MID_ENEMIES = "MidEnemies";           // the run track's enemies
inline constexpr const char* ARROW_HOLDER = "ArrowHolder";         // the swarm's spline follower
inline constexpr const char* LEFT_RIGHT_MOVER = "LeftRightMover";  // the player's sideways slide
inline constexpr const char* ARROWS = "Arrows";                    // the arrow pool
inline constexpr const char* ARROW_FOLLOWER_CAMERA = "ArrowFollowerCamera";
inline constexpr const char* UI = "UI";  // the level's interface canvas

// -- objects of "Main" --
inline constexpr const char* LEVEL_LOADER = "LevelLoader";  // also its name
inline constexpr const char* MAIN_CAMERA = "MainCamera";

}  // namespace quiver::Tags

namespace quiver::SceneNames {

inline constexpr const char* BOOT = "sorvane_scene";  // build index 0
inline constexpr const char* MAIN = "Main";           // build index 1
// Authored level n is the scene LEVEL_PREFIX + n at build index n + 1, read from the file
// LEVEL_PREFIX + n + ".json".
inline constexpr const char* LEVEL_PREFIX = "Level_";

}  // namespace quiver::SceneNames
