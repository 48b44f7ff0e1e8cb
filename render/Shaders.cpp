/*
 * Cuts the GLSL of five programs to its short form at compile time and publishes a pointer to each
 * text. The short texts are constexpr objects at namespace scope, so the pointers stay valid for
 * the whole run and are set before dynamic initialisation begins. A program's two texts meet in
 * their varyings, whose names and types must agree on both sides. Nothing here defines BATCH or
 * SHADOW_BATCH or sets a default float precision, so those lines have to stand in front of a text
 * when it is compiled.
 */
#include "render/Shaders.h"

#include "render/ShaderText.h"

namespace quiver::shaders {

// How far into the fog a point at distance d stands: 0 before u_fog.x, 1 from u_fog.y on. One
// formula for the meshes and their shadows, so a shadow fades exactly as the ground it lies on.
#define QUIVER_FOG_FUNCTION \
  "float Fog(float d, vec2 fog) { return clamp((d - fog.x) / max(fog.y - fog.x, 0.001), 0.0, 1.0); }\n"

// a_instance arrives as a float, and adding 0.5 before the cut to int keeps 2.9999 from becoming
// copy 2. Copy 3 then reads vectors 12 to 15. With p.w = 1, each row's fourth number is added as
// the translation; the normal uses the rows' xyz alone, so it turns without moving. A tint.a of
// -0.5 gives opacity 0.5 and v_lit 0.
constexpr auto MESH_VERTEX_TEXT = ShaderText([] { return R"(
attribute vec3 a_position;
attribute vec3 a_normal;
attribute vec4 a_color;
attribute float a_instance;
uniform mat4 u_viewProjection;
uniform vec3 u_cameraPosition;
uniform vec4 u_instances[BATCH * 4];
varying vec3 v_normal;
varying vec4 v_color;
varying vec4 v_tint;
varying float v_lit;
varying float v_distance;
void main() {
  int i = int(a_instance + 0.5) * 4;
  vec4 r0 = u_instances[i];
  vec4 r1 = u_instances[i + 1];
  vec4 r2 = u_instances[i + 2];
  vec4 tint = u_instances[i + 3];
  // An unlit surface comes with its opacity negated.
  v_tint = vec4(tint.rgb, abs(tint.a));
  v_lit = step(0.0, tint.a);
  vec4 p = vec4(a_position, 1.0);
  vec3 world = vec3(dot(r0, p), dot(r1, p), dot(r2, p));
  v_normal = vec3(dot(r0.xyz, a_normal), dot(r1.xyz, a_normal), dot(r2.xyz, a_normal));
  v_color = a_color;
  v_distance = length(world - u_cameraPosition);
  gl_Position = u_viewProjection * vec4(world, 1.0);
}
)"; });
// A const pointer at namespace scope would be private to this translation unit; the extern
// declaration in Shaders.h, included above, is what gives it external linkage.
const char* const MESH_VERTEX = MESH_VERTEX_TEXT.c_str();

// The macro's literal and the raw string join into one, which puts Fog ahead of main. With v_lit
// at 0 the mix returns the base colour unlit, but fog is still applied afterwards. The ambient
// factor runs from 0.6 for a normal pointing down to 1.0 for one pointing up. The normal is scaled
// back to length 1 here because instance scale and interpolation both change it.
constexpr auto MESH_FRAGMENT_TEXT = ShaderText([] { return QUIVER_FOG_FUNCTION R"(
uniform vec3 u_toSun;
uniform vec3 u_sunColor;
uniform vec3 u_ambient;
uniform vec3 u_fogColor;
uniform vec2 u_fog;
varying vec3 v_normal;
varying vec4 v_color;
varying vec4 v_tint;
varying float v_lit;
varying float v_distance;
void main() {
  vec3 base = v_color.rgb * v_tint.rgb;
  vec3 n = normalize(v_normal);
  float sun = max(dot(n, u_toSun), 0.0);
  // Light from the sky above is a little brighter than light bounced from below.
  vec3 light = u_ambient * (0.8 + 0.2 * n.y) + u_sunColor * sun;
  vec3 color = mix(base, base * light, v_lit);
  float fog = Fog(v_distance, u_fog);
  gl_FragColor = vec4(mix(color, u_fogColor, fog), v_tint.a * v_color.a);
}
)"; });
const char* const MESH_FRAGMENT = MESH_FRAGMENT_TEXT.c_str();

// One vector describes a blob: centre x and z, radius, strength. The factor 2 expects a mesh
// reaching from -0.5 to 0.5, so a blob at x = 10 with radius 3 ends at 10 + 0.5 * 2 * 3 = 13,
// where v_offset is 1.
constexpr auto SHADOW_VERTEX_TEXT = ShaderText([] { return R"(
attribute vec3 a_position;
attribute float a_instance;
uniform mat4 u_viewProjection;
uniform vec3 u_cameraPosition;
uniform float u_groundY;
uniform vec4 u_blobs[SHADOW_BATCH];
varying vec2 v_offset;
varying float v_strength;
varying float v_distance;
void main() {
  vec4 blob = u_blobs[int(a_instance + 0.5)];
  vec3 world = vec3(blob.x + a_position.x * 2.0 * blob.z, u_groundY, blob.y + a_position.z * 2.0 * blob.z);
  v_offset = a_position.xz * 2.0;
  v_strength = blob.w;
  v_distance = length(world - u_cameraPosition);
  gl_Position = u_viewProjection * vec4(world, 1.0);
}
)"; });
const char* const SHADOW_VERTEX = SHADOW_VERTEX_TEXT.c_str();

// The blob is at full strength up to r = 0.35 and gone at r = 1, so the square's corners, at r =
// 1.41, stay invisible. Fog lowers the alpha instead of mixing in a fog colour: at full fog the
// ground already has that colour, and the shadow must add nothing.
constexpr auto SHADOW_FRAGMENT_TEXT = ShaderText([] { return QUIVER_FOG_FUNCTION R"(
uniform vec2 u_fog;
varying vec2 v_offset;
varying float v_strength;
varying float v_distance;
void main() {
  float r = length(v_offset);
  float soft = 1.0 - smoothstep(0.35, 1.0, r);
  float fog = Fog(v_distance, u_fog);
  gl_FragColor = vec4(0.0, 0.0, 0.05, v_strength * soft * (1.0 - fog));
}
)"; });
const char* const SHADOW_FRAGMENT = SHADOW_FRAGMENT_TEXT.c_str();

// The sky follows the world's horizon, not the screen: the camera's ray through each corner is
// found from the inverse view-projection, so its colour at the horizon is the fog's, and a road
// fogged out below the horizon melts into it whichever way the camera tilts.
constexpr auto SKY_VERTEX_TEXT = ShaderText([] { return R"(
attribute vec3 a_position;
uniform mat4 u_inverseViewProjection;
uniform vec3 u_cameraPosition;
varying vec3 v_ray;
void main() {
  vec4 corner = u_inverseViewProjection * vec4(a_position.xy, 1.0, 1.0);
  // Linear across the screen (unlike corner.xyz / corner.w), so it interpolates; w keeps one sign.
  v_ray = (corner.xyz - u_cameraPosition * corner.w) * sign(corner.w);
  gl_Position = vec4(a_position.xy, 0.999, 1.0);
}
)"; });
// The sky's corners are already in clip space, at depth 0.999: just inside the far plane at 1.0,
// so they are not clipped.
const char* const SKY_VERTEX = SKY_VERTEX_TEXT.c_str();

// The interpolated ray has no fixed length, so it is normalised per pixel. Below the horizon the
// colour stays u_horizon; an elevation of 0.15 is halfway to u_top, which is reached at 0.3, about
// 17 degrees up.
constexpr auto SKY_FRAGMENT_TEXT = ShaderText([] { return R"(
uniform vec3 u_top;
uniform vec3 u_horizon;
varying vec3 v_ray;
void main() {
  float elevation = normalize(v_ray).y;  // sine of the angle above the horizon
  gl_FragColor = vec4(mix(u_horizon, u_top, smoothstep(0.0, 0.3, elevation)), 1.0);
}
)"; });
const char* const SKY_FRAGMENT = SKY_FRAGMENT_TEXT.c_str();

// The interface and the world labels: picture atlas or font atlas coverage, by the quad's mode.
constexpr auto INTERFACE_VERTEX_TEXT = ShaderText([] { return R"(
attribute vec4 a_place;  // x, y in pixels; u, v
attribute vec4 a_tint;
attribute float a_mode;
uniform vec2 u_screen;
varying vec2 v_uv;
varying vec4 v_color;
varying float v_mode;
void main() {
  v_uv = a_place.zw;
  v_color = a_tint;
  v_mode = a_mode;
  gl_Position = vec4(a_place.xy / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)"; });
// Pixel y is not flipped on its way to clip space, so y = 0 is the bottom edge; on a screen 800
// wide, x = 600 lands at 0.5.
const char* const INTERFACE_VERTEX = INTERFACE_VERTEX_TEXT.c_str();

// Both textures are sampled whatever the mode, and step picks one afterwards: below 0.5 the
// picture, from 0.5 on white with the font's coverage as alpha, which the tint then colours. The
// font texture must therefore carry its coverage in the alpha channel.
constexpr auto INTERFACE_FRAGMENT_TEXT = ShaderText([] { return R"(
uniform sampler2D u_pictures;
uniform sampler2D u_font;
varying vec2 v_uv;
varying vec4 v_color;
varying float v_mode;
void main() {
  vec4 picture = texture2D(u_pictures, v_uv);
  float coverage = texture2D(u_font, v_uv).a;
  vec4 texel = mix(picture, vec4(1.0, 1.0, 1.0, coverage), step(0.5, v_mode));
  gl_FragColor = texel * v_color;
}
)"; });
const char* const INTERFACE_FRAGMENT = INTERFACE_FRAGMENT_TEXT.c_str();

// Bursts and confetti: camera-facing quads, round and soft.
constexpr auto PARTICLE_VERTEX_TEXT = ShaderText([] { return R"(
attribute vec3 a_position;  // the particle's centre
attribute vec3 a_corner;    // corner u, v (-1 or 1) and the radius
attribute vec4 a_color;
uniform mat4 u_viewProjection;
uniform vec3 u_right;
uniform vec3 u_up;
varying vec2 v_corner;
varying vec4 v_color;
void main() {
  v_corner = a_corner.xy;
  v_color = a_color;
  vec3 world = a_position + (u_right * a_corner.x + u_up * a_corner.y) * a_corner.z;
  gl_Position = u_viewProjection * vec4(world, 1.0);
}
)"; });
const char* const PARTICLE_VERTEX = PARTICLE_VERTEX_TEXT.c_str();

constexpr auto PARTICLE_FRAGMENT_TEXT = ShaderText([] { return R"(
varying vec2 v_corner;
varying vec4 v_color;
void main() {
  float r = length(v_corner);
  // A soft round edge, and a slightly brighter core so small particles read as glints.
  float edge = 1.0 - smoothstep(0.55, 1.0, r);
  float core = 1.0 - smoothstep(0.0, 0.5, r);
  vec3 color = min(v_color.rgb * (1.0 + 0.3 * core), vec3(1.0));
  gl_FragColor = vec4(color, v_color.a * edge);
}
)"; });
const char* const PARTICLE_FRAGMENT = PARTICLE_FRAGMENT_TEXT.c_str();

#undef QUIVER_FOG_FUNCTION

}  // namespace quiver::shaders
