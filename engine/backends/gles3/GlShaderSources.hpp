#pragma once

#include <string>
#include <string_view>

namespace facility {

// GLSL ES 3.00 sources: the scene shaders by their material names, and the full-screen passes.
namespace GlShaderSources {

inline constexpr int maxLights = 4;
// Joints a skinned mesh may have: its matrices are one uniform array of the vertex stage.
inline constexpr int maxJoints = 48;

// The skinned variant bends each vertex by four weighted joints ("u_joints") before placing it.
std::string SceneVertex(bool skinned = false);
// The fragment stage of a material shader; empty for a name that has none.
std::string SceneFragment(std::string_view shader);
std::string ScreenVertex();
// Copies a texture, times an intensity (the brightness pass; 1 for a plain copy).
std::string CopyFragment();
// A soft round glow in the colour given.
std::string FlareFragment();
// Interface quads in screen pixels, textured and tinted per vertex.
std::string OverlayVertex();
std::string OverlayFragment();

} // namespace GlShaderSources
} // namespace facility
