#pragma once
// The world renderer's GLSL sources. Each is compiled with "#version 330 core" and the program's defines in
// front (LOCAL_LIGHTS, FLAT_FACES); the version line is GlProgram::kVersionLine, so a GLES 3.0 build swaps one
// constant.
namespace desktop::shaders {

/// The uniforms of the sun and sky, and the SunAndSky(n) light on a face; put in front of both lit vertex
/// shaders.
extern const char* const kSunAndSky;
/// Instanced meshes: three rows of the model matrix and a colour per instance.
extern const char* const kLitVertex;
/// Meshes and terrain: the local lights per pixel, then the fog.
extern const char* const kLitFragment;
/// The terrain: world-space vertices, flat faces.
extern const char* const kTerrainVertex;
/// The sky: one screen-covering triangle, a gradient and the sun's disc.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

}  // namespace desktop::shaders
