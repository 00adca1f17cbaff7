#pragma once

#include <memory>

#include "engine/services/nav/NavigationWorld.hpp"

namespace facility {

// Navigation over Recast, Detour, DetourCrowd and DetourTileCache: the only one there is, headless runs included.
std::unique_ptr<NavigationWorld> CreateRecastNavigationWorld();

} // namespace facility
