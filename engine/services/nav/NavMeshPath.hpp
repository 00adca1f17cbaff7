#pragma once

#include <vector>

#include "engine/services/nav/NavTypes.hpp"

namespace facility {

// A path over the navigation mesh: whether it reaches its end, and its corners from the start on.
struct NavMeshPath {
    NavPathStatus status = NavPathStatus::Invalid;
    std::vector<Vector3> corners;
};

} // namespace facility
