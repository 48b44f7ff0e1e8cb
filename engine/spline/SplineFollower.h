#pragma once
// SplineFollower: rides its node along a Spline at FollowSpeed track units per second (the arrow
// holder carries one; the swarm and its cameras come along as its children and followers).
//
//   auto& follower = holder.AddComponent<SplineFollower>();
//   follower.SetSpline(&track, 0.0);
//   follower.FollowSpeed = 8.5f;                       // set 0 to wait at the start
//   follower.OnJunctionPassed.Subscribe([&](const std::vector<JunctionPass>& passed) { ... });
//   follower.OnEndReached.Subscribe([] { ... });
//
// Percent is always a percent of the whole spline (0 to 1). The clip range only limits where the
// follower may go: it never leaves [ClipFrom(), ClipTo()], and "the end" is the clip end it heads for.
//
// Each Update moves it FollowSpeed x game delta along the track in Direction (a negative speed
// rides the other way), stopping at the clip ends. Junctions whose point it rode through during
// the move are reported once, in order, by OnJunctionPassed; a handler may switch the follower to
// another spline (SwitchAtJunction does the usual switch). SetPercent and SetSpline jump: they
// report no junction unless asked, and never raise OnEndReached.
//
// The node is placed at the track point (world position) whenever the percent or the spline
// changes; with ApplyRotation it also looks the way it rides, y up.
//
// The spline is held weakly: once its node is destroyed the follower stands still.

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/NodeRef.h"
#include "engine/scene/Component.h"
#include "engine/spline/JunctionPass.h"
#include "engine/spline/SplineDirection.h"
#include "engine/spline/SplineSample.h"

namespace quiver {

class Spline;

class SplineFollower : public Component {
 public:
  // -- settings --
  float FollowSpeed = 0.0f;  // track units per second
  SplineDirection Direction = SplineDirection::Forward;
  bool Follow = true;         // off: Update leaves it where it is
  bool ApplyRotation = true;  // turn the node to look along the track

  // -- events --
  // The junctions ridden through by the last move, in the order met (never empty when raised).
  Event<const std::vector<JunctionPass>&> OnJunctionPassed;
  // It arrived at the clip end it was riding toward (ClipTo forward, ClipFrom backward).
  Event<> OnEndReached;

  // -- steps --
  void OnEnable() override;  // places the node on the track
  void Update() override;    // rides FollowSpeed x delta time

  // -- track --
  // Keeps the percent (held inside the clip range).
  void SetSpline(Spline* spline);
  // Puts the follower on spline at percent, without reporting junctions.
  void SetSpline(Spline* spline, double percent);
  [[nodiscard]] Spline* GetSpline() const;

  // -- position --
  [[nodiscard]] double Percent() const { return _percent; }
  // Jumps to percent (held inside the clip range). With handleJunctions, the junctions between the
  // old and new percent are reported as if ridden through.
  void SetPercent(double percent, bool handleJunctions = false);
  [[nodiscard]] double Distance() const;  // from the spline's start
  void SetDistance(double distance, bool handleJunctions = false);
  // Rides distance along the track now, exactly as Update does (junctions, end reached).
  void Move(double distance);
  [[nodiscard]] SplineSample Result() const;  // the track point it stands on

  // -- clip range (percents of the whole spline) --
  void SetClipRange(double from, double to);
  [[nodiscard]] double ClipFrom() const { return _clipFrom; }
  [[nodiscard]] double ClipTo() const { return _clipTo; }
  // A whole-spline percent as a share of the clip range, and back.
  [[nodiscard]] double ClipPercent(double percent) const;
  [[nodiscard]] double UnclipPercent(double clipped) const;

  // -- junctions --
  // The usual switch at a junction just passed: onto the spline of connection connectionIndex, the
  // distance already ridden past the junction carried over, in Direction. Returns false (and
  // stays) when the follower has no spline or that connection has none.
  bool SwitchAtJunction(const JunctionPass& pass, int connectionIndex);

 private:
  [[nodiscard]] double Clamp(double percent) const;
  [[nodiscard]] bool AtEndFor(SplineDirection heading) const;
  void Place();
  void ReportJunctions(Spline& spline, double from, double to);

  Spline* _spline = nullptr;
  NodeRef _splineNode;
  double _percent = 0.0;
  double _clipFrom = 0.0;
  double _clipTo = 1.0;
  bool _atEnd = false;  // standing at the end it heads for, as of the last move
  uint64_t _placedVersion = 0;
};

}  // namespace quiver
