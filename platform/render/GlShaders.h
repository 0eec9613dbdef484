#pragma once
// Shader sources of the GL renderer, written once in the subset shared by desktop GLSL 3.30
// core and GLSL ES 3.00; the version line is chosen when they are compiled.

#include <string>

namespace platform::gl_shaders {

/// The first lines of every shader: "#version 330 core" on desktop GL, "#version 300 es"
/// with precision statements on GLES.
std::string Header(bool desktop);

/// Instanced meshes: per vertex position (0) and normal (1); per instance model matrix (2..5)
/// and colour (6). Lit per vertex by one directional light and a sky/ground ambient; linear
/// fog by the depth ahead of the camera.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
/// Instanced camera-facing particles: corner (0); per instance centre and size (1), colour (2).
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
/// World-space coloured triangles (trail ribbons): position (0), colour (1).
extern const char* const kColorVertex;
extern const char* const kColorFragment;
/// UI: pixel position (0), texture coordinate (1), colour (2).
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace platform::gl_shaders
