#pragma once
// The pieces of a level that the run's builder and the level ends' rigs both make: an enemy and
// everything below its placed node, a boss's crown, a fixed end camera, a mesh child, a node placed
// on a track, a trigger box, a finish stripe, the follow camera, and the road drawn on past a
// track's end.
//
//   Node& node = enemies.CreateChild("Enemy_0_regular");
//   PlaceOn(node, track, 0.4, 1.0f);
//   Enemy& enemy = BuildEnemyParts(node, EnemyType::regular, /*paysCoins=*/true);

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/graphics/MeshKind.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/TrackRibbon.h"
#include "game/base/GameEnums.h"
#include "game/content/level/LevelFile.h"

namespace quiver {

class BoxCollider;
class Enemy;
class Node;
class Spline;
class SplinePositioner;
class TextLabel;
class VirtualCamera;

namespace LevelBuild {

// -- an enemy's look by kind --
struct EnemyLook {
  float Scale;  // of the figure
  float TriggerWidth;
  float TriggerHeight;
  Vec3 Color;
};
[[nodiscard]] EnemyLook LookOf(EnemyType type);

// -- nodes --
// A numbered node's name, "Arrow_12", or with its kind after it, "Enemy_3_minion".
[[nodiscard]] std::string NumberedName(const char* prefix, size_t number);
[[nodiscard]] std::string NumberedName(const char* prefix, size_t number, std::string_view kind);
// A name written in the code takes the second form: its string is made in here, not at the call.
Node& MeshChild(Node& parent, const std::string& name, MeshKind kind, Vec3 position, Vec3 scale, Material material);
Node& MeshChild(Node& parent, const char* name, MeshKind kind, Vec3 position, Vec3 scale, Material material);
void CastShadow(Node& node, float radius);
// Two boxes of a scale either side of a road width wide, their centres inset past its edges, at
// height y and depth z: a gate's or the finish line's posts, a platform's rims.
void SideBoxes(Node& node, const char* left, const char* right, float width, float inset, float y, float z, Vec3 scale,
               const Material& look);
// Continues a road's centre line straight on for `metres` before its first point (atStart) or
// after its last, one point a metre.
void ExtendRoad(std::vector<Vec3>& points, bool atStart, float metres);
SplinePositioner& PlaceOn(Node& node, Spline& track, double at, float x);
// A file's list of [x, y, z] points as points of a track.
[[nodiscard]] std::vector<Vec3> TrackPoints(const std::vector<std::vector<float>>& points);
// The road drawn along points, in style, as the node's mesh.
MeshRenderer& AddRoad(Node& node, const std::vector<Vec3>& points, const TrackRibbonStyle& style);
// A child "Label" at a place in the node's frame, showing text at a size.
TextLabel& LabelChild(Node& node, Vec3 at, std::string text, float size);
// A trigger box on the node, of size, its centre at center in the node's frame.
BoxCollider& AddTrigger(Node& node, Vec3 size, Vec3 center);
// A finish line's trigger and its white stripe across a road width wide (the node stands on it).
void BuildFinishStripe(Node& node, float width);
// The camera that rides behind the swarm as settings say, at priority (its targets: the caller's).
VirtualCamera& AddFollowCamera(Node& node, const LevelCamera& settings, int32_t priority);

// -- enemies --
// Everything of an enemy below its placed node: figure, chest point, trigger, death, health.
Enemy& BuildEnemyParts(Node& node, EnemyType type, bool paysCoins);
// An enemy of a file's list on a track: its node (prefix, index and kind for a name) placed where
// the entry says, and all its parts.
Enemy& BuildPlacedEnemy(Node& parent, const char* prefix, size_t index, Spline& track, const LevelEnemy& entry);
// A standing figure with its feet at the node's origin, 2.6 x scale tall.
void BuildFigure(Node& parent, float s, const Material& skin);
// A gold crown on a boss's head (on its body, so it falls with it).
void BuildCrown(Node& enemy, EnemyType type);

// -- level ends --
// A fixed camera of a level end, in its rig's frame, shown only when a flow raises its priority.
VirtualCamera& BuildEndCamera(Node& rig, const char* name, const LevelEndCamera& settings);

}  // namespace LevelBuild
}  // namespace quiver
