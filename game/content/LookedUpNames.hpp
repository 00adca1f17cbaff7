#pragma once

#include <filesystem>
#include <vector>

#include "engine/scene/ContentLoader.hpp"

namespace facility {

class SceneManager;

// Proves that every name the game looks up in its built-in content resolves: the start-up scenes (among the
// scenes loaded into `scenes`), every sound-table look-up by name, and every fixed language key in "English".
// Template names given by fields are checked where the templates and scenes are loaded.
std::vector<ContentProblem> CheckLookedUpNames(const std::filesystem::path& dataFolder, const SceneManager& scenes);

} // namespace facility
