#pragma once
// Built-in meshes, generated in code. Each is centred on its node's origin and one unit in size
// (scale the node to size it), except the arrow, which has its own proportions:
//   Box       1 x 1 x 1 cube
//   Sphere    diameter 1
//   Capsule   diameter 1, height 2 along y (a cylinder of height 1 with half-sphere caps)
//   Cylinder  diameter 1, height 2 along y
//   Cone      base diameter 1 at y = -0.5, tip at y = +0.5
//   Arrow     along +z: tip at z = +0.5, nock at z = -0.5; a thin shaft, a metal head and three
//             red fletching vanes; about 0.08 wide
//   Quad      1 x 1 in the xz plane facing up (+y): ground decals, blob shadows
// The arrow's parts carry vertex colours; the others are white (the material gives the colour).

#include "engine/graphics/MeshData.h"
#include "engine/graphics/MeshKind.h"

namespace quiver {

namespace mesh {

MeshData Box();
MeshData Sphere(int rings = 10, int segments = 16);
MeshData Capsule(int rings = 8, int segments = 14);
MeshData Cylinder(int segments = 16);
MeshData Cone(int segments = 16);
MeshData Arrow();
MeshData Quad();

// The mesh of a built-in kind (Custom gives an empty mesh).
MeshData BuiltIn(MeshKind kind);

}  // namespace mesh

}  // namespace quiver
