#pragma once
// The showcase: a short looping stretch of track with glass gates, a swarm of arrows that slides
// sideways under the finger, and an enemy bristling with stuck arrows at the end. It stands in
// for the game's own scenes on every host, and is the fixture of the render tests and the bench.
//
// Layout (metres): the track runs along +z from 0 to TRACK_LENGTH, TRACK_WIDTH wide, with a gentle
// S-bend; gate rows every 30 m from z = 25, a red (reducing) gate on the left and a blue (growing)
// gate on the right; the swarm flies forward and starts over at the end.

#include <functional>
#include <string>
#include <vector>

#include "engine/camera/CameraState.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace quiver {

class PreferenceStore;

namespace showcase {

inline constexpr float TRACK_LENGTH = 160.0f;
inline constexpr float TRACK_WIDTH = 6.0f;
inline constexpr float SWARM_SPEED = 7.0f;   // metres per second along the track
inline constexpr float SWARM_HEIGHT = 0.6f;  // arrows fly this high above the road
inline constexpr float FIRST_GATE_Z = 25.0f;
inline constexpr float GATE_SPACING = 30.0f;
inline constexpr float ENEMY_Z = 152.0f;
// Preference keys: how many times the showcase started, and where the swarm was when it was left.
inline constexpr const char* VISITS_KEY = "showcase_visits";
inline constexpr const char* OFFSET_KEY = "showcase_offset_mm";

// The centre line's sideways position at a distance along the track.
[[nodiscard]] float TrackCentreX(float z);

struct ShowcaseOptions {
  int ArrowCount = 24;
  int StuckArrowCount = 18;                // in the enemy at the end
  float StartZ = 6.0f;                     // where the swarm starts
  bool Moving = true;                      // false: the swarm holds still (tests, pictures)
  PreferenceStore* Preferences = nullptr;  // where the swarm's place is kept on quit (optional)
  // Called with the scene's "UI" node once the scene is built: the interface goes under it.
  std::function<void(World&, Node& interfaceRoot)> BuildInterface;
};

// A gate of the showcase, for whoever draws its label.
class ShowcaseGate : public Component {
 public:
  ShowcaseGate(std::string label, bool growing) : Label(std::move(label)), Growing(growing) {}
  std::string Label;  // "×2", "-3", ...
  bool Growing;
};

// The swarm: flies along the track and slides sideways with the first finger's drag.
class SwarmSteering : public Component {
 public:
  SwarmSteering(bool moving, PreferenceStore* preferences) : _moving(moving), _preferences(preferences) {}

  [[nodiscard]] float Offset() const { return _offset; }  // metres right of the centre line
  void SetOffset(float metres);
  [[nodiscard]] float DistanceAlong() const { return _z; }
  void SetDistanceAlong(float z) { _z = z; }
  [[nodiscard]] int Drags() const { return _drags; }  // drags that moved the swarm

  void Start() override;
  void Update() override;
  void OnApplicationQuit() override;
  void OnApplicationPause(bool paused) override;

 private:
  void Place();

  bool _moving;
  PreferenceStore* _preferences;
  float _offset = 0.0f;
  float _z = 0.0f;
  bool _dragMoved = false;
  int _drags = 0;
};

// Follows the swarm from behind and above; the showcase's stand-in for the camera brain.
class ShowcaseCamera : public Component {
 public:
  void LateUpdate() override;
  [[nodiscard]] const CameraState& State() const { return _state; }
  // Where the camera sits for a swarm at this place (also before the first frame).
  static CameraState For(Vec3 swarmPosition, float offset);

 private:
  CameraState _state;
};

// Fills root (a fresh node, e.g. a scene's top-level "Showcase") with the showcase.
void BuildShowcase(World& world, Node& root, const ShowcaseOptions& options);

}  // namespace showcase
}  // namespace quiver
