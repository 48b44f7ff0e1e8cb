#pragma once
// Turns a level file into the level scene's node tree:
//
//   Environment                         sky and light
//   Gameplay        tag "Gameplay"      Gameplay (its level-end, popup and navigator fields set), ArrowSpawner
//     GatesNavigator                    GatesNavigator (finish line, spawner, steering curve)
//   Tracks                              one Spline (+ road mesh) per track, junction nodes,
//                                       analyzer zones (PathAnalyzer + trigger box)
//   Doors           tag "Doors"         per gate: a holder placed by a SplinePositioner (and, for a
//                                       moving gate, its MovingDoor), the Door below it
//   MidEnemies      tag "MidEnemies"    per enemy: EnemyHealth, Enemy, CoinCarrier when it pays,
//                                       trigger box, AnimationController with "Death", Body/ChestPoint
//   FinishLine                          FinishLine + trigger box, placed by a SplinePositioner
//   ArrowHolder     tag "ArrowHolder"   SplineFollower on the start track (speed 0), JunctionSwitcher
//     LeftRightMover tag "LeftRightMover"  drag reader, manual translate, clamp, marker shape
//       Swarm                           Swarm
//         Arrows    tag "Arrows"        the pool: Arrow + capsule + mesh; the holder is four
//                                       levels above each arrow
//   ArrowFollowerCamera tag "ArrowFollowerCamera"  VirtualCamera following the holder
//   StandardLevelEnd (inactive)         StandardLevelEndPlatform; placed at the finish track's last
//                                       point, facing along it: Platform mesh, ArrowsSpreader,
//                                       WideCamera, CloseUpCamera, ArrowThrower (inactive),
//                                       PlatformEnemies (bosses among them)
//   BonusLevelEnd   (inactive)          LevelEndBonusWithMultipliers: BonusTrack (Spline + road),
//                                       MultiplierPlatform_k (trigger, pad, label), BonusEnemies,
//                                       BonusFinishLine, BonusCamera
//   UI              tag "UI"            UiCanvas: the level's heads-up display (arrow count, level bar),
//                                       then the won and lost popups (inactive) that Gameplay opens
//
// The level is validated first; a level with any problem is not built at all (nothing is created
// in the scene) and every problem goes to the log as an error.

#include <cstdint>
#include <string>

#include "game/content/level/LevelFile.h"

namespace quiver {

class Scene;

// Builds the level into scene. fileName only names the level in the log. Returns false, having
// created nothing, when the level has problems.
bool BuildLevelFromFile(Scene& scene, const LevelFile& level, const std::string& fileName = "level");

// Loads levels/Level_<level>.json (see LevelLoading.h for where the folder is) and builds it.
// Returns false, having created nothing, when the file is missing or has problems.
bool BuildLevelScene(Scene& scene, int32_t level);

}  // namespace quiver
