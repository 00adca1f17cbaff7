#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Math.hpp"

namespace facility {

class DoorScript;
class SceneManager;

// The scene's generated doors in hierarchy order, each with its place read once, for a round of duplicate checks
// in which no door moves. They are kept sorted by x as well, so that the doors near a spot are found among the
// few that stand beside it instead of among every door of the level.
class GeneratedDoors {
public:
    explicit GeneratedDoors(const SceneManager& scenes);

    // The door other than `door` nearest to `here` and no farther than `reach`; of equally near ones the first in
    // hierarchy order. Null when no other door is that near.
    [[nodiscard]] DoorScript* NearestWithin(const DoorScript& door, const Vector3& here, float reach) const;

private:
    struct Place {
        float x = 0.0F;
        std::size_t order = 0;
    };

    std::vector<DoorScript*> doors;
    std::vector<Vector3> places;
    std::vector<Place> byX;
};

} // namespace facility
