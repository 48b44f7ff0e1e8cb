#pragma once
// Small gate-run levels built in code, and a headless World to ride them with scripted pointer
// input. Each test describes its level (track length, pool, gate rows, enemies, forks) in a
// RunLevel and builds it with BuildRun; the tree matches what the level builder produces:
//
//   Gameplay (tag "Gameplay": Gameplay, ArrowSpawner)
//     Navigator (GatesNavigator)
//   Track (Spline)
//   ArrowHolder (tag "ArrowHolder": SplineFollower)
//     LeftRightMover (tag "LeftRightMover": reader, translate, clamp; a small sphere on forks)
//       Swarm (tag "Arrows": Swarm)  /  Formation  /  Arrow_i (Arrow, CapsuleCollider)
//   Doors (tag "Doors") / Row_k (SplinePositioner) / Door (Door, BoxCollider trigger)
//   MidEnemies (tag "MidEnemies") / Enemy_k (SplinePositioner, EnemyHealth, Enemy, CoinCarrier,
//                                            AnimationController, BoxCollider trigger) / Chest
//   FinishLine (SplinePositioner, FinishLine, BoxCollider trigger)

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/scene/World.h"
#include "game/base/GameEnums.h"
#include "game/run/KeyframeCurve.h"
#include "host/headless/HeadlessHost.h"
#include "sdk/haptics/HapticKind.h"
#include "sdk/remote/RemoteStore.h"

namespace quiver {
class Arrow;
class ArrowSpawner;
class Door;
class Enemy;
class EnemyHealth;
class CoinCarrier;
class FinishLine;
class GatesNavigator;
class Gameplay;
class Node;
class Spline;
class SplineFollower;
class SplineJunction;
}  // namespace quiver

namespace quiver::testing {

struct GateSpec {
  PassThroughBonus Bonus = PassThroughBonus::add;
  int32_t Amount = 0;
  float X = 0.0f;       // local x of the gate in its row
  float Width = 3.8f;   // of the trigger volume
  bool Moving = false;  // wraps it in a MovingDoor on the row
  float Duration = 1.0f;
};

struct RowSpec {
  double Percent = 0.5;
  float Offset = 0.0f;  // sideways offset of the row's positioner
  std::vector<GateSpec> Gates;
};

struct EnemySpec {
  EnemyType Type = EnemyType::regular;
  double Percent = 0.5;
  float X = 0.0f;
  bool PaysCoins = true;
  bool Boss = false;  // placed outside "MidEnemies", like the level end's bosses
};

struct ForkSpec {
  // A trunk of seven points; two branches leave its point 4 (at 2/3) to the left and right.
  float TrunkLength = 60.0f;
  float BranchLength = 60.0f;
  std::optional<double> AnalyzerFrom;  // an analyzer zone on the trunk, in trunk percents
  std::optional<double> AnalyzerTo;
};

struct RunLevel {
  float TrackLength = 200.0f;
  int PoolSize = 20;
  int ActiveAtStart = 10;
  float ArrowSpacing = 0.12f;   // across and along the formation
  std::vector<Vec3> Formation;  // when given: the arrows' local positions (the pool's size)
  std::vector<RowSpec> Rows;
  std::vector<EnemySpec> Enemies;
  double FinishPercent = 0.9;
  KeyframeCurve Curve{{{0.0f, 1000.0f}, {1.0f, 1000.0f}}};  // keeps the swarm narrow
  std::optional<ForkSpec> Fork;
  bool NavigatorNavigates = true;  // call Navigate with recording callbacks after the build
  // No edge to keep to unless a test means one: the formations here are laid out to show steering.
  float RoadHalfWidth = std::numeric_limits<float>::infinity();
};

// What the level's events did, in order.
struct RunRecord {
  std::vector<std::string> Events;  // "count:N", "out", "death:<name>", "started", "finished:N", "ranout"
  std::vector<Arrow*> FinishedArrows;
  int GameStarted = 0;
  int RanOut = 0;
  int Finished = 0;
};

class RunTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A remote value; set before BuildRun for the values read at set-up.
  void SetRemote(std::string_view key, std::string_view value);

  // Builds the level into the world and runs one frame (so every set-up step has run).
  void BuildRun(const RunLevel& level);

  // -- pointer, in pixels of the 1080 x 1920 screen --
  void Press(Vec2 at = {540.0f, 600.0f});
  void MoveBy(float dxPixels);
  void Release();
  // Puts the mover at local x (the steering reads it on the next held frame).
  void SetMoverX(float x);

  // Runs until the swarm has crossed the finish line (or maxFrames).
  bool RideToFinish(int maxFrames = 3000);
  // Runs until the holder reaches track percent (or maxFrames).
  bool RideTo(double percent, int maxFrames = 3000);

  [[nodiscard]] int VisibleArrows() const;
  [[nodiscard]] int HapticCount(sdk::HapticKind kind) const;

  std::unique_ptr<MemoryPreferenceStore> preferences;
  std::shared_ptr<sdk::RemoteStore> remote;
  std::unique_ptr<World> world;
  std::unique_ptr<HeadlessHost> host;
  RunRecord record;

  // The built level.
  Gameplay* gameplay = nullptr;
  ArrowSpawner* spawner = nullptr;
  GatesNavigator* navigator = nullptr;
  Spline* track = nullptr;
  SplineFollower* holder = nullptr;
  Node* mover = nullptr;
  Node* swarm = nullptr;
  std::vector<Arrow*> arrows;
  std::vector<std::vector<Door*>> rows;  // by row, gates in order
  std::vector<Enemy*> enemies;           // in the order of RunLevel::Enemies (bosses included)
  FinishLine* finish = nullptr;
  SplineJunction* fork = nullptr;
  Spline* leftBranch = nullptr;
  Spline* rightBranch = nullptr;

 private:
  Vec2 _pointer{540.0f, 600.0f};
};

}  // namespace quiver::testing
