#pragma once

#include <vector>

#include "engine/scene/ContentLoader.hpp"

namespace facility {

class SceneManager;

// Proves that the room templates give the level generator what it needs: every template carrying a named
// Rooms follows the room contract (its tag, zones, shape, level object, "Mesh" object, entry volume, a door
// point and a walkable patch in every doorway, patrol points and a relocation point), every zone and shape has
// a template the random pick may choose, and every name the generator asks for has a template. A Rooms
// without a name is a placeholder, which takes its name when it is placed.
std::vector<ContentProblem> CheckRoomTemplates(const SceneManager& scenes);

} // namespace facility
