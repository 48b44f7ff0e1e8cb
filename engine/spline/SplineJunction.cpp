/*
 * Records which splines meet at this junction and keeps both sides of each joint in step. Adding a
 * connection also links the junction on the spline, where rides are checked, and removing it
 * undoes that link. Splines are looked up through their node at each use, so one that is gone
 * reads as null while its entry keeps its index.
 */
#include "engine/spline/SplineJunction.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/spline/Spline.h"

namespace quiver {

namespace {

// A joined point further than this (as a share of the track) from index / (count - 1) is reported.
constexpr double POINT_PERCENT_TOLERANCE = 0.001;

}  // namespace

void SplineJunction::Start() {
  for (size_t i = 0; i < _connections.size(); ++i) {
    Spline* track = Resolve(_connections[i]);
    if (!track) continue;
    const int index = _connections[i].PointIndex;
    const int count = track->PointCount();
    // AddConnection accepts any index, so a bad one first shows up here. It is logged, and the
    // connection stays in the list.
    if (index < 0 || index >= count) {
      Log::Warning("SplineJunction '", GetNode().Name(), "': connection ", i, " joins point ", index, " of spline '",
                   track->GetNode().Name(), "', which has ", count, " control points; use an index from 0 to ",
                   count - 1, ".");
      continue;
    }
    // A single point would make the division below 0 / 0.
    if (count < 2) continue;
    // Point 6 of 13 should lie at 6 / 12 = 0.5. If it really lies at 0.47, the difference of 0.03
    // exceeds the tolerance and is logged.
    const double byIndex = static_cast<double>(index) / (count - 1);
    const double actual = track->PointPercent(index);
    if (std::abs(actual - byIndex) > POINT_PERCENT_TOLERANCE) {
      Log::Warning("SplineJunction '", GetNode().Name(), "': point ", index, " of spline '", track->GetNode().Name(),
                   "' lies at ", actual, " of its length, not at ", index, "/", count - 1, " = ", byIndex,
                   "; riders switched here by point index will land off the junction. Space that spline's control "
                   "points evenly or give it SplinePercentMode::ByPoint.");
    }
  }
}

int SplineJunction::AddConnection(Spline& spline, int pointIndex) {
  _connections.push_back({&spline, spline.GetNode().Ref(), pointIndex});
  spline.LinkJunction(*this, pointIndex);
  // The returned index holds only until an earlier connection is removed.
  return ConnectionCount() - 1;
}

void SplineJunction::RemoveConnection(int index) {
  if (index < 0 || index >= ConnectionCount()) return;
  const Entry entry = _connections[static_cast<size_t>(index)];
  // A spline that is gone needs no unlinking, as its list of links went with it.
  if (Spline* track = Resolve(entry)) track->UnlinkJunction(*this, entry.PointIndex);
  // Later connections move down by one: after removing connection 1, the former connection 2
  // answers to 1, which matters to code that picks branches by number.
  _connections.erase(_connections.begin() + index);
}

// Removes from the back, so no remaining entry has to shift.
void SplineJunction::ClearConnections() {
  while (!_connections.empty()) RemoveConnection(ConnectionCount() - 1);
}

Spline* SplineJunction::Resolve(const Entry& entry) const {
  return GetWorld().Resolve(entry.TrackNode) != nullptr ? entry.Track : nullptr;
}

JunctionConnection SplineJunction::Connection(int index) const {
  if (index < 0 || index >= ConnectionCount()) {
    Log::Warning("SplineJunction '", GetNode().Name(), "' has no connection ", index, " (it has ", ConnectionCount(),
                 "); a junction a rider may switch at needs a connection for every branch it can pick.");
    // The empty connection has a null Track, which makes SwitchAtJunction return false and leave
    // the rider on its spline.
    return {};
  }
  const Entry& entry = _connections[static_cast<size_t>(index)];
  return {Resolve(entry), entry.PointIndex};
}

std::vector<JunctionConnection> SplineJunction::Connections() const {
  std::vector<JunctionConnection> all;
  all.reserve(_connections.size());
  // Connections to destroyed splines are kept with a null Track, so positions in the result match
  // the indices Connection() takes.
  for (const Entry& entry : _connections) all.push_back({Resolve(entry), entry.PointIndex});
  return all;
}

}  // namespace quiver
