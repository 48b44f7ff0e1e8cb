#pragma once
// The records a level file is made of (levels/Level_<n>.json), as read from JSON: tracks,
// junctions, gates, enemies, the swarm, the cameras. The file as a whole is LevelFile
// (LevelFile.h); each level end's own section is declared with its rig in ends/. Their reading is
// in LevelFile.cpp.
//
// Members that a file must give carry a Has... flag set when the member was present, so that a
// misspelt required field is reported as missing instead of silently taking a default.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/JsonReader.h"

namespace quiver {

// A track: a spline through its control points (world x across, y up, z along).
struct LevelTrack {
  std::string Name;
  std::vector<std::vector<float>> Points;  // each [x, y, z]
  float Width = 6.0f;                      // driving surface, edge to edge

  void Read(JsonReader& reader);
};

// One connection of a junction node: a track joined at one of its own control points.
struct LevelJunctionConnection {
  std::string Track;
  int32_t Point = 0;
  bool HasPoint = false;

  void Read(JsonReader& reader);
};

// A junction node. For a fork the swarm rides: connection 0 the arriving track, 1 the left
// branch, 2 the right branch. A merge lists the arriving branch first and the onward track as
// both 1 and 2, then the other arriving branch.
struct LevelJunction {
  std::string Name;
  std::vector<LevelJunctionConnection> Connections;

  void Read(JsonReader& reader);
};

// A stretch of track that holds the swarm to path number 1 at forks while it passes.
struct LevelAnalyzerZone {
  std::string Track;  // "" = the start track
  double From = 0.0;
  double To = 0.0;
  bool HasFrom = false;
  bool HasTo = false;

  void Read(JsonReader& reader);
};

struct LevelMovingGate {
  float Duration = 0.0f;  // seconds for one sweep in one direction
  bool HasDuration = false;

  void Read(JsonReader& reader);
};

// One gate of a row.
struct LevelGate {
  bool Present = false;  // the row's slot holds a gate
  std::string Op;        // add, substract, multiply, divide
  int32_t Amount = 0;
  float X = 0.0f;  // sideways place (the starting offset of a moving gate)
  bool HasX = false;
  float Width = 0.0f;  // panel width; 0 = from the track width and the gates across
  bool HasWidth = false;
  bool HasAmount = false;
  bool Moving = false;
  LevelMovingGate Move;

  void Read(JsonReader& reader);
};

// A row of one to three gates across the track at one track position.
struct LevelGateRow {
  std::string Track;  // "" = the start track
  double At = 0.0;    // fraction 0 to 1 along the track
  bool HasAt = false;
  LevelGate Left;
  LevelGate Middle;
  LevelGate Right;

  void Read(JsonReader& reader);
};

struct LevelEnemy {
  std::string Kind;   // giant, regular, minion, horde, shield
  std::string Track;  // "" = the start track
  double At = 0.0;
  bool HasAt = false;
  float X = 0.0f;  // sideways offset from the centre line
  bool PaysCoins = true;

  void Read(JsonReader& reader);
};

// An enemy that rides a track: it waits until the ride starts, then rides at Speed, the way the
// swarm rides or toward it, and at each junction it reaches takes any of the junction's
// connections at random (the one it came on included). It stops at a track's end and where it falls.
struct LevelRider {
  std::string Kind;   // giant, regular, minion, horde, shield
  std::string Track;  // "" = the start track
  double At = 0.0;
  bool HasAt = false;
  float X = 0.0f;                     // sideways offset from the centre line, kept while riding
  float Speed = 2.0f;                 // track units a second
  std::string Direction = "forward";  // forward (as the swarm rides) or backward (toward it)
  bool PaysCoins = true;

  void Read(JsonReader& reader);
};

// Where a walker goes: a point on its own track.
struct LevelWalkTarget {
  double At = 0.0;  // fraction along the walker's track
  bool HasAt = false;
  float X = 0.0f;  // sideways offset, on the road

  void Read(JsonReader& reader);
};

// An enemy that walks onto the road once: it stands at At/X (off the road, usually), and when the
// ride starts it walks straight to its target at Speed and stays there.
struct LevelWalker {
  std::string Kind;   // giant, regular, minion, horde, shield
  std::string Track;  // "" = the start track
  double At = 0.0;
  bool HasAt = false;
  float X = 0.0f;  // where it stands at first, sideways from the centre line
  LevelWalkTarget Target;
  bool HasTarget = false;
  float Speed = 1.5f;  // units a second
  bool PaysCoins = true;

  void Read(JsonReader& reader);
};

struct LevelFinishLine {
  std::string Track;  // "" = the start track
  double At = 0.0;
  bool HasAt = false;

  void Read(JsonReader& reader);
};

// The swarm's fixed pool: arrow i stands at the i-th place of a sunflower spiral in the plane
// across the track (x across, y up), so the formation grows outward from its centre as more
// arrows are shown.
struct LevelArrowPool {
  int32_t Pool = 300;
  int32_t Active = 10;
  std::vector<float> Spacing{0.09f, 0.07f};  // [across, up]: ring spacing of the spiral
  float Height = 1.4f;                       // centre of the formation above the track

  void Read(JsonReader& reader);
};

// The steering curve: keys [t, spread divisor], t from 0 (far left) to 1 (far right).
struct LevelSteering {
  std::vector<std::vector<float>> Curve{{0.0f, 2.5f}, {0.5f, 6.0f}, {1.0f, 2.5f}};

  void Read(JsonReader& reader);
};

struct LevelCamera {
  int32_t Priority = 10;
  std::vector<float> ShoulderOffset{0.0f, 4.08f, -0.14f};
  float Distance = 5.0f;
  std::vector<float> TrackedOffset{0.0f, 1.0f, 7.0f};
  float FieldOfView = 60.0f;
  std::vector<float> Damping{0.2f, 0.3f, 0.0f};  // seconds per axis: across, up, along

  void Read(JsonReader& reader);
};

// A fixed camera of a level end, placed in its rig's frame (x across, y up, z ahead).
struct LevelEndCamera {
  std::vector<float> Position{0.0f, 9.0f, -8.0f};
  std::vector<float> LookAt{0.0f, 0.0f, 22.0f};
  float FieldOfView = 60.0f;

  void Read(JsonReader& reader);
};

}  // namespace quiver
