#pragma once

#include "engine/core/Result.hpp"

namespace facility {

// The walkable surface on the object named "NavMeshParent", whose navigation mesh is built once the rooms
// stand.
class NavMeshSurface {
public:
    virtual ~NavMeshSurface() = default;

    virtual Status BuildNavMesh() = 0;
};

} // namespace facility
