// The bonus end's rig (BonusEnd.h): the bonus run's track and road, its multiplier platforms
// with their labels, its enemies, its finish line and the camera that follows the arrow holder.
#include "game/content/level/ends/BonusEnd.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/NumberText.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/TrackRibbon.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/content/level/LevelFile.h"
#include "engine/spline/Spline.h"
#include "engine/ui/TextLabel.h"
#include "game/content/level/LevelLayout.h"
#include "game/content/level/LevelLooks.h"
#include "game/content/level/LevelPieces.h"
#include "game/core/Gameplay.h"
#include "game/levelend/LevelEndBonusWithMultipliers.h"
#include "game/levelend/MultiplierPlatform.h"
#include "game/run/FinishLine.h"

namespace quiver {

using namespace LevelBuild;

namespace {

// The coin multiplier the bonus run reaches on its k-th platform (0-based) from 1, as shown.
std::string MultiplierLabel(size_t k) {
  float step = 1.0f;
  float multiplier = 1.0f;
  for (size_t i = 0; i <= k; ++i) {
    step += LevelEndBonusWithMultipliers::MULTIPLIER_STEP;
    multiplier += step;
  }
  std::string text = "x";
  AppendNumber(text, static_cast<double>(multiplier), Notation::Fixed, 1);
  return text;
}

}  // namespace

LevelEndBonusWithMultipliers& BuildBonusEndRig(Scene& scene, const LevelBonusEnd& end, Vec3 origin, Vec3 forward) {
  Node& root = scene.CreateNode("BonusLevelEnd");
  LevelEndBonusWithMultipliers& bonus = root.AddComponent<LevelEndBonusWithMultipliers>();
  bonus.Maximums = end.Ladder;

  Node& trackNode = root.CreateChild("BonusTrack");
  Spline& spline = trackNode.AddComponent<Spline>();
  std::vector<Vec3> points = TrackPoints(end.Points);
  if (points.empty()) {
    for (int i = 0; i <= 5; ++i) points.push_back(origin + forward * (30.0f * static_cast<float>(i)));
  }
  spline.SetPoints(std::move(points));
  TrackRibbonStyle style;
  style.Width = end.Width;
  std::vector<Vec3> road = spline.SamplePoints(1.0f);
  ExtendRoad(road, false, RUN_OUT_METRES);
  AddRoad(trackNode, road, style);
  bonus.Computer = &spline;

  const Material pad{{0.98f, 0.78f, 0.20f}, 1.0f, true};
  for (size_t k = 0; k < end.Platforms.size(); ++k) {
    const LevelMultiplierPlatform& entry = end.Platforms[k];
    Node& node = root.CreateChild(NumberedName("MultiplierPlatform_", k));
    PlaceOn(node, spline, entry.At, 0.0f);
    AddTrigger(node, {end.Width, 1.0f, entry.Length}, {0.0f, 0.5f, 0.0f});  // low: the mover's high marker rides over it
    MeshChild(node, "Pad", MeshKind::Box, {0.0f, 0.03f, 0.0f}, {end.Width - 0.4f, 0.06f, entry.Length}, pad);
    LabelChild(node, {0.0f, 2.2f, 0.0f}, entry.Label.empty() ? MultiplierLabel(k) : entry.Label, 1.1f);
    bonus.Platforms.push_back(&node.AddComponent<MultiplierPlatform>());
  }

  Node& enemies = root.CreateChild("BonusEnemies");
  for (size_t e = 0; e < end.Enemies.size(); ++e) BuildPlacedEnemy(enemies, "BonusEnemy_", e, spline, end.Enemies[e]);

  Node& finishNode = root.CreateChild("BonusFinishLine");
  PlaceOn(finishNode, spline, end.FinishAt, 0.0f);
  bonus.FinishLine = &finishNode.AddComponent<FinishLine>();
  BuildFinishStripe(finishNode, end.Width);

  // Follows the arrow holder from behind (the bonus end sets the target when it is enabled).
  Node& cameraNode = root.CreateChild("BonusCamera");
  bonus.BonusCamera = &AddFollowCamera(cameraNode, end.Camera, 0);

  root.SetActive(false);
  return bonus;
}

void RigBonusEnd(Scene& scene, const LevelFile& level, Vec3 origin, Vec3 forward, Gameplay& gameplay) {
  gameplay.LevelEndBonusWithMultipliers = &BuildBonusEndRig(scene, level.BonusEnd, origin, forward);
}

}  // namespace quiver
