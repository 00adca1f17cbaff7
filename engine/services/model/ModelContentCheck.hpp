#pragma once

#include <filesystem>
#include <vector>

#include "engine/scene/ContentLoader.hpp"

namespace facility {

class AnimationLibrary;
class ModelLibrary;
class SceneManager;

// Proves that every model file of the content loads, and that every model a template names (a
// SkinnedMeshRenderer's or an Animation's) is one of them, with a mesh to draw; an Animation's clips must each be a
// clip of its model or of the animation library.
std::vector<ContentProblem> CheckModelContent(ModelLibrary& models, const AnimationLibrary& clips,
                                              const SceneManager& scenes);

} // namespace facility
