#pragma once
// The runner's players. Every frame, before the World runs it, the runner shows the bot what the
// game looks like (BotView) and the bot moves the one finger it has (BotPointer); the pointer's
// events are queued to Input, so the game sees them exactly as it sees a person's finger, and a
// recording of them replays the run.
//
//   class SweepBot : public Bot {
//     void Frame(const BotView& view, BotPointer& pointer) override {
//       if (!view.Level) { pointer.Release(); return; }          // between levels
//       if (!pointer.Held()) { pointer.Press(view.ScreenCentre()); return; }
//       pointer.SteerToward(view, std::sin(view.LevelSeconds));   // the mover's target, -1 .. 1
//     }
//   };
//
// A steering bot reads the track ahead from LevelView::Map (every gate row with its arithmetic and
// sideways places, the enemies with their hit points, the forks and the finish line, read once
// when the ride can begin) and where the swarm is on it (LevelView::Ride); then steers with
// SteerToward. The live level is there too (Navigator, Spawner, Gameplay) for what the map leaves
// out, such as the level end.
//
// Bots must be deterministic: draw from their own Random, seeded by the run's seed, and read time
// from the view only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "tools/sim/TrackMap.h"

namespace quiver {
class ArrowSpawner;
class Gameplay;
class GatesNavigator;
class Node;
class World;
}  // namespace quiver

namespace quiver::sim {

// The level being played, as far as a bot needs it. Pointers are valid for this frame only.
struct LevelView {
  int32_t RawLevel = 0;
  Gameplay* TheGameplay = nullptr;
  GatesNavigator* Navigator = nullptr;  // nullptr in a level without a gate run
  ArrowSpawner* Spawner = nullptr;      // nullptr in a level without a gate run
  Node* Mover = nullptr;                // "LeftRightMover": slides across, local x within -1 .. 1
  double Seconds = 0.0;                 // game seconds since the level loaded
  const TrackMap* Map = nullptr;        // the gate run ahead; nullptr until the navigator has set up
  RideState Ride;                       // the swarm on the map now (track -1 off the map)
  float RideSpeed = 0.0f;               // track units per second the swarm rides (0 before the start)

  [[nodiscard]] bool Started() const;       // the ride has begun
  [[nodiscard]] bool FinishPassed() const;  // the swarm has crossed the finish line
  [[nodiscard]] int32_t Arrows() const;     // the swarm's count (0 without a spawner)
  [[nodiscard]] float MoverX() const;       // the mover's local x (0 without one)
};

struct BotView {
  World* TheWorld = nullptr;
  int64_t Frame = 0;  // the frame about to run (the World's frame count + 1)
  Vec2 ScreenSize{1080.0f, 1920.0f};
  // Mover units per pixel of horizontal drag (from the mover's FingerMovementReader); 0 when the
  // level has no mover.
  float DragUnitsPerPixel = 0.0f;
  const LevelView* Level = nullptr;   // nullptr while no level is loaded (start-up, level changes)
  float FrameSeconds = 1.0f / 60.0f;  // game seconds of the frame about to run

  [[nodiscard]] Vec2 ScreenCentre() const { return ScreenSize * 0.5f; }
};

// The bot's one finger (finger 0). It keeps where the finger is and whether it is down, and turns
// intentions into pointer events; the runner takes them every frame.
class BotPointer {
 public:
  // Pixels of the screen's side edges a steering finger keeps clear of.
  static constexpr float EDGE_MARGIN = 8.0f;

  [[nodiscard]] bool Held() const { return _held; }
  [[nodiscard]] Vec2 Position() const { return _position; }

  void Press(Vec2 at);   // nothing when already held
  void MoveTo(Vec2 at);  // nothing when not held or already there
  void Release();        // nothing when not held
  // Slides the held finger so the mover heads for local x target (clamped to -1 .. 1), at most
  // maxPixelsPerFrame this frame. When the finger would have to leave the screen it is lifted
  // (this frame) and put down again at the centre (a later frame), as a player re-grips.
  // Needs a level with a mover; presses first if the finger is up.
  void SteerToward(const BotView& view, float target, float maxPixelsPerFrame = 48.0f);

  // The events of this frame, oldest first; clears them.
  std::vector<PointerEvent> TakeEvents();

 private:
  void Emit(PointerEvent::Kind kind, Vec2 at);

  bool _held = false;
  Vec2 _position{0.0f};
  std::vector<PointerEvent> _events;
};

class Bot {
 public:
  virtual ~Bot() = default;
  [[nodiscard]] virtual std::string Name() const = 0;
  // Once before each level's first frame (view.Level is set).
  virtual void LevelStarted(const BotView& /*view*/, BotPointer& /*pointer*/) {}
  // Every frame of the run.
  virtual void Frame(const BotView& view, BotPointer& pointer) = 0;
};

}  // namespace quiver::sim
