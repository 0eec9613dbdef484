/*
 * Holds the GLSL bodies for four pairs of programs: instanced meshes, particles, world-space
 * coloured triangles and UI. No body has a version line, so the text from Header must be placed in
 * front of each before compiling. Within a pair, the vertex stage's outputs and the fragment
 * stage's inputs must match in name and type.
 */
#include "platform/render/GlShaders.h"

namespace platform::gl_shaders {

// GLSL accepts nothing but blanks and comments before the version line, so this text goes first.
// ES has no default float precision in fragment shaders, hence the precision lines.
std::string Header(bool desktop) {
  if (desktop) return "#version 330 core\n";
  return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

// Example for the normals: a scale of 2 along x gives s2.x = 4, and 2 * (1/4) leaves the wanted
// factor 1/2. The 1e-12 floor avoids dividing by zero on a flattened axis. vFog is 1 at the near
// end and 0 at the far one: range 50 to 150 at depth 75 gives 0.75. The two ends must differ.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
uniform int uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform vec2 uFogRange;
out vec4 vColor;
out float vFog;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vec3 rgb = aColor.rgb;
  // Lit per vertex: the engine's shapes are flat faced or finely divided, and a software
  // rasteriser pays for every instruction of every pixel.
  if (uLit != 0) {
    // Normals take the inverse scale: for rotation R and scale S, R * S^-1 * n is
    // mat3(model) * (n / s^2), with s the lengths of the model's axes.
    vec3 s2 = vec3(dot(aModel0.xyz, aModel0.xyz), dot(aModel1.xyz, aModel1.xyz), dot(aModel2.xyz, aModel2.xyz));
    vec3 n = normalize(mat3(model) * (aNormal / max(s2, vec3(1e-12))));
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    // Ambient from the sky above and the ground below, blended by how far the face looks up.
    vec3 ambient = mix(uAmbientGround, uAmbientSky, 0.5 + 0.5 * n.y);
    rgb *= ambient + uLightColor * diffuse;
  }
  vColor = vec4(rgb, aColor.a);
  // Fog by depth, the distance ahead along the view: an affine function of the position, so
  // interpolating it is exact however large the triangle (roads, water).
  float depth = dot(world.xyz - uCameraPosition, uCameraForward);
  vFog = (uFogRange.y - depth) / (uFogRange.y - uFogRange.x);
  gl_Position = uViewProjection * world;
}
)";

// The clamp waits until here because clamping at the vertices would bend the interpolation across
// large triangles. Mode 1 blends towards the fog colour; mode 2 fades to black, which adds nothing
// under additive blending. Other modes leave the colour alone.
const char* const kMeshFragment = R"(
in vec4 vColor;
in float vFog;
uniform int uFogMode;
uniform vec3 uFogColor;
layout(location = 0) out vec4 fragColor;
void main() {
  vec3 rgb = vColor.rgb;
  float fog = clamp(vFog, 0.0, 1.0);
  if (uFogMode == 1) rgb = mix(uFogColor, rgb, fog);
  else if (uFogMode == 2) rgb *= fog;
  fragColor = vec4(rgb, vColor.a);
}
)";

// aCentreSize.w is the full side for corners at ±0.5, which vCorner stretches to ±1. The side is
// in world units only while uRight and uUp have unit length.
const char* const kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vec3 world = aCentreSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * aCentreSize.w;
  vCorner = aCorner * 2.0;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// At r = 0.75 the smoothstep is halfway, so alpha is halved. Only alpha fades, so the blend must
// weigh colour by it.
const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
  // A soft round spot: full in the middle, fading out towards the square's inscribed circle.
  float r = length(vCorner);
  float spot = 1.0 - smoothstep(0.5, 1.0, r);
  fragColor = vec4(vColor.rgb, vColor.a * spot);
}
)";

// Positions are already in world space, so there is no model matrix.
const char* const kColorVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kColorFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Maps pixels to clip space: x = 200 on a screen 800 wide becomes -0.5, and y = 0 is the bottom
// edge.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The texture is sampled every time, so a plain fill needs a white one bound.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

}  // namespace platform::gl_shaders
