#pragma once

#include <filesystem>
#include <vector>

#include "engine/scene/ContentLoader.hpp"

namespace facility {

class ComponentRegistry;
class SceneManager;

// Proves that every (type, member) that code or data names by a string resolves in the component registry: the
// timed calls the code makes by name, the methods that the buttons of templates bind ("Type.Method"), and the
// methods that the animation events of "animations/*.json" call. The component types and fields that templates
// and scenes name are checked where they are loaded.
std::vector<ContentProblem> CheckNamedMembers(const std::filesystem::path& dataFolder, const SceneManager& scenes,
                                              const ComponentRegistry& registry);

} // namespace facility
