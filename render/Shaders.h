#pragma once
// The GLSL ES 1.00 sources of every program (the world's, the interface's, the particles'), side by
// side: shipped short (ShaderText.h), they also pack best together in the download. BATCH
// (instances per draw call) is defined by the renderer from the GPU's uniform budget.
//
// Instances: each draw call carries up to BATCH placements in a uniform array, four vectors each
// (the 3 x 4 matrix rows, then the colour and opacity, see DrawInstance); the mesh is stored BATCH
// times over with a per-vertex copy number (a_instance) that picks the vectors. This is instancing that WebGL 1 can do without extensions.

namespace quiver::shaders {

extern const char* const MESH_VERTEX;
extern const char* const MESH_FRAGMENT;
extern const char* const SHADOW_VERTEX;
extern const char* const SHADOW_FRAGMENT;
extern const char* const SKY_VERTEX;
extern const char* const SKY_FRAGMENT;
extern const char* const INTERFACE_VERTEX;
extern const char* const INTERFACE_FRAGMENT;
extern const char* const PARTICLE_VERTEX;
extern const char* const PARTICLE_FRAGMENT;

}  // namespace quiver::shaders
