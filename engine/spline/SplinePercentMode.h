#pragma once
// How a track's percent maps onto its length.
//
//   ByLength  percent p lies p x length along the track (the default): gate rows placed 0.1 apart
//             stand equally far apart however the control points are spaced.
//   ByPoint   control point i lies exactly at i / (point count - 1), and within each stretch
//             between two control points percent grows evenly with distance. Use it for tracks
//             whose fork code computes a junction's percent from its point index while the control
//             points are unevenly spaced.

namespace quiver {

enum class SplinePercentMode { ByLength, ByPoint };

}  // namespace quiver
