#pragma once
// The track as a mesh: a flat road that follows a list of centre points, with raised edges on both
// sides and a skirt below so it reads as a slab from the camera. Built from plain points (sample a
// spline at any spacing and pass the samples), so it depends on no path type.
//
//   std::vector<Vec3> centre = SampleMyPath(1.0f);     // one point a metre
//   auto mesh = std::make_shared<MeshData>(BuildTrackRibbon(centre, {.Width = 6.0f}));
//   node.AddComponent<MeshRenderer>(MeshKind::Custom).Mesh = mesh;
//
// Sideways is cross(up, direction of travel): +x when the track runs along +z. Points closer
// than a millimetre to the previous one are skipped. Fewer than two points give an empty mesh.

#include <vector>

#include "engine/graphics/MeshData.h"

namespace quiver {

struct TrackRibbonStyle {
  float Width = 6.0f;        // the driving surface, edge to edge
  float EdgeWidth = 0.3f;    // each raised edge, outside the surface
  float EdgeHeight = 0.15f;  // above the surface
  float Thickness = 0.6f;    // the skirt below the surface
  float BandLength = 4.0f;   // the surface alternates two tones every this many metres (0: one tone)
  Vec4 SurfaceColor{0.36f, 0.38f, 0.45f, 1.0f};
  Vec4 SurfaceAltColor{0.40f, 0.42f, 0.50f, 1.0f};
  Vec4 EdgeColor{0.95f, 0.95f, 0.97f, 1.0f};
  Vec4 SkirtColor{0.22f, 0.23f, 0.30f, 1.0f};
};

[[nodiscard]] MeshData BuildTrackRibbon(const std::vector<Vec3>& centre, const TrackRibbonStyle& style = {});

}  // namespace quiver
