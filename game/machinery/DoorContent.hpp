#pragma once

#include <filesystem>
#include <vector>

#include "engine/scene/ContentLoader.hpp"

namespace facility {

class SceneManager;

// Proves that the doors find what they look up in the built-in content: the animation files load, the hub's
// three door controllers exist with the states "Door1Open" and "Door1Close", the door spawner's two templates
// "Door1" and "Door2" exist and can be spawned on the network, and every door template's animator names a
// controller that exists. `scenes` holds the loaded templates.
std::vector<ContentProblem> CheckDoorContent(const std::filesystem::path& dataFolder, const SceneManager& scenes);

} // namespace facility
