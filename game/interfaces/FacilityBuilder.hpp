#pragma once

#include <string>

#include "engine/scene/Routine.hpp"

namespace facility {

class VYRLoading;

// The level builders the loading screen starts: the seeded generator (`MapGenerator`) and the facility-map
// reader (`LoadZQMap2`). Each reports to the loading screen through UpdateProgress, RoomSpawned and next.
class FacilityBuilder {
public:
    virtual ~FacilityBuilder() = default;

    // The generator's `randomSeed`.
    virtual void SetRandomSeed(int seed) = 0;
    // Places the rooms, row by row; runs as a routine of the loading screen, so it lasts while the screen is up.
    virtual Routine CreateMap(VYRLoading& loading) = 0;
};

} // namespace facility
