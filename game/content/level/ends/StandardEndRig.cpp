// The standard end's rig (StandardEnd.h): the platform and its rims, the road on past it, the
// spreader with its two cameras, the thrower, and the platform's enemies.
#include "game/content/level/ends/StandardEnd.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/TrackRibbon.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/content/level/LevelFile.h"
#include "game/content/level/LevelLayout.h"
#include "game/content/level/LevelLooks.h"
#include "game/content/level/LevelPieces.h"
#include "game/core/Gameplay.h"
#include "game/levelend/ArrowThrower.h"
#include "game/levelend/ArrowsSpreader.h"
#include "game/levelend/StandardLevelEndPlatform.h"
#include "game/run/Enemy.h"

namespace quiver {

using namespace LevelBuild;

namespace {

// The road on from the platform's far edge (end frame: z ahead), as wide as the platform.
void BuildEndRunOn(Node& root, float width, float farEdge) {
  std::vector<Vec3> points;
  // Points go every 2 units, starting END_RUN_ON_TUCK before the far edge so that the road begins
  // under the platform and leaves no slit at the join. The small tolerance keeps an end point that
  // rounding puts just over the limit.
  for (float d = -END_RUN_ON_TUCK; d <= END_RUN_ON_METRES + 1e-3f; d += 2.0f) {
    // Kept below the platform's top by END_RUN_ON_SINK, because two surfaces at one height would
    // flicker where they overlap.
    points.push_back({0.0f, PLATFORM_TOP - END_RUN_ON_SINK, farEdge + d});
  }
  TrackRibbonStyle style;
  style.Width = width;
  AddRoad(root.CreateChild("RunOn"), points, style);
}

}  // namespace

// Relies on a level that ValidateLevel found no problem in: the size and each place are indexed
// without a test. Every part is a child of the root and is given in its frame, x across and z
// ahead, so moving and turning the root places the whole rig.
void RigStandardEnd(Scene& scene, const LevelFile& level, Vec3 origin, Vec3 forward, Gameplay& gameplay) {
  const LevelStandardEnd& end = level.StandardEnd;
  Node& root = scene.CreateNode("StandardLevelEnd");
  root.SetPosition(origin);
  root.SetRotation(LookRotation(forward));
  gameplay.StandardLevelEndPlatform = &root.AddComponent<StandardLevelEndPlatform>();
  const float width = end.Size[0];
  const float length = end.Size[1];
  // Boxes are placed by their centre. With gap 4 and length 40 the middle is 24, and the platform
  // runs from 4 to 44. The height works alike: half the thickness below PLATFORM_TOP brings the
  // upper face level with it.
  const float middle = end.Gap + length * 0.5f;
  MeshChild(root, "Platform", MeshKind::Box, {0.0f, PLATFORM_TOP - PLATFORM_THICKNESS * 0.5f, middle},
            {width, PLATFORM_THICKNESS, length}, PLATFORM);
  SideBoxes(root, "RimLeft", "RimRight", width, 0.15f, 0.05f, middle, {0.3f, 0.3f, length}, PLATFORM_RIM);
  BuildEndRunOn(root, width, end.Gap + length);

  Node& spreaderNode = root.CreateChild("ArrowsSpreader");
  ArrowsSpreader& spreader = spreaderNode.AddComponent<ArrowsSpreader>();
  gameplay.ArrowSpreader = &spreader;
  spreader.Wide = &BuildEndCamera(root, "WideCamera", end.Wide);
  spreader.CloseUp = &BuildEndCamera(root, "CloseUpCamera", end.CloseUp);

  Node& throwerNode = root.CreateChild("ArrowThrower");
  ArrowThrower& thrower = throwerNode.AddComponent<ArrowThrower>();
  gameplay.ArrowThrower = &thrower;
  throwerNode.SetActive(false);  // Throw wakes it; its quiet-time clock starts on that frame

  Node& enemies = root.CreateChild("PlatformEnemies");
  for (size_t e = 0; e < end.Enemies.size(); ++e) {
    const LevelEndEnemy& entry = end.Enemies[e];
    // The optional is dereferenced unchecked; an unknown kind has to be stopped by the validator's
    // CheckKind before this runs.
    const EnemyType type = *LevelLayout::ParseEnemyKind(entry.Kind);
    Node& node = enemies.CreateChild(NumberedName(entry.Boss ? "Boss_" : "PlatformEnemy_", e, entry.Kind));
    node.SetLocalPosition({entry.Place[0], 0.0f, entry.Place[1]});
    Enemy& enemy = BuildEnemyParts(node, type, entry.PaysCoins);
    enemy.IsBoss = entry.Boss;
    if (entry.Boss) BuildCrown(node, type);
    // Every enemy goes into the thrower's list, bosses or not, in file order. The list holds plain
    // pointers to components on nodes of this same rig.
    thrower.Enemies.push_back(&enemy);
  }
  // Done last, once the parts are built and linked; the pointers handed to Gameplay above already
  // refer to the finished rig while it sleeps.
  root.SetActive(false);
}

}  // namespace quiver
