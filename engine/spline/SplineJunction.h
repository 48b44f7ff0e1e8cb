#pragma once
// SplineJunction: a fork or merge of the track. It joins several splines, each at one of its own
// control points; a follower riding through the point where its spline is joined reports this
// junction (SplineFollower::OnJunctionPassed), and the rider's own code decides whether to switch.
//
//   auto& fork = forkNode.AddComponent<SplineJunction>();
//   fork.AddConnection(trunk, 6);      // connection 0: the track that arrives here (its point 6)
//   fork.AddConnection(leftBranch, 0); // connection 1: the left branch, from its first point
//   fork.AddConnection(rightBranch, 0);// connection 2: the right branch
//
// Convention for forks the swarm can reach: connection 0 is the arriving track, 1 the left branch,
// 2 the right branch (steering picks 1 or 2 by side; a random rider may pick any, 0 meaning stay).
//
// To switch a follower at the junction without a jump: take the distance it has ridden past the
// junction's point on its spline, put it on the chosen connection's spline and travel that distance
// from that spline's joined point (see SplineFollower::SwitchAtJunction, which does exactly this).
//
// Splines are held weakly: a connection whose spline is destroyed reads Track == nullptr. A
// junction on an inactive node, or disabled, is not reported.

#include <vector>

#include "engine/core/NodeRef.h"
#include "engine/scene/Component.h"

namespace quiver {

class Spline;

struct JunctionConnection {
  Spline* Track = nullptr;  // nullptr once that spline is gone
  int PointIndex = 0;       // the control point of Track that lies at the junction
};

class SplineJunction : public Component {
 public:
  // -- steps --
  void Start() override;  // checks the connections once and logs what would put riders off the junction

  // -- connections --
  // Joins spline at its control point pointIndex; returns the new connection's index.
  int AddConnection(Spline& spline, int pointIndex);
  void RemoveConnection(int index);
  void ClearConnections();
  [[nodiscard]] int ConnectionCount() const { return static_cast<int>(_connections.size()); }
  // Connection index (0-based, in the order added). An index outside 0..ConnectionCount()-1 logs
  // a warning and gives an empty connection.
  [[nodiscard]] JunctionConnection Connection(int index) const;
  [[nodiscard]] std::vector<JunctionConnection> Connections() const;

 private:
  struct Entry {
    Spline* Track;
    NodeRef TrackNode;
    int PointIndex;
  };
  [[nodiscard]] Spline* Resolve(const Entry& entry) const;

  std::vector<Entry> _connections;
};

}  // namespace quiver
