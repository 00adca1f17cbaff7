#pragma once

#include <string>
#include <string_view>

namespace facility {

// GLSL ES 3.00 sources: the scene shaders by their material names, and the full-screen passes.
namespace GlShaderSources {

inline constexpr int maxLights = 8;
// Shadow slots: the directional light's and the spot lights'.
inline constexpr int maxShadows = 4;
// Joints a skinned mesh may have: its matrices are one uniform array of the vertex stage.
inline constexpr int maxJoints = 48;

// The skinned variant bends each vertex by four weighted joints ("u_joints") before placing it.
std::string SceneVertex(bool skinned = false);
// The fragment stage of a material shader; empty for a name that has none.
std::string SceneFragment(std::string_view shader);
// Depth alone, as a light sees the scene.
std::string ShadowVertex();
std::string ShadowFragment();
std::string ScreenVertex();
// Copies a texture, times an intensity (the brightness pass; 1 for a plain copy).
std::string CopyFragment();
// A screen quad at one depth (the lens flare's source).
std::string FlareVertex();
// A soft round glow in the colour given.
std::string FlareFragment();
// The sky picture behind everything, by the direction each pixel looks in.
std::string SkyVertex();
std::string SkyFragment();
// Camera-facing squares, one instance per particle.
std::string ParticleVertex();
std::string ParticleFragment();
// Interface quads in screen pixels, textured and tinted per vertex.
std::string OverlayVertex();
std::string OverlayFragment();

} // namespace GlShaderSources
} // namespace facility
