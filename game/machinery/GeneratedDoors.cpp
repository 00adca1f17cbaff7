/*
 * Answers which generated door stands nearest to a spot without measuring against every door. The
 * constructor reads each position once and sorts an index by x; NearestWithin then searches only a
 * slice of that index. The positions and raw door pointers are not refreshed, so an instance must
 * be dropped once a door moves or is destroyed.
 */
#include "game/machinery/GeneratedDoors.hpp"

#include <algorithm>
#include <limits>

#include "engine/scene/SceneManager.hpp"
#include "game/machinery/DoorScript.hpp"

namespace facility {

GeneratedDoors::GeneratedDoors(const SceneManager& scenes) : doors(scenes.FindObjectsOfType<DoorScript>())
{
    std::erase_if(doors, [](const DoorScript* door) { return !door->DoorGeneration; });
    places.reserve(doors.size());
    byX.reserve(doors.size());
    for (std::size_t order = 0; order < doors.size(); ++order) {
        // `order` indexes both `doors` and `places`, so the filtering has to come first.
        places.push_back(doors[order]->transform().position());
        byX.push_back({places.back().x, order});
    }
    std::sort(byX.begin(), byX.end(), [](const Place& a, const Place& b) { return a.x < b.x; });
}

DoorScript* GeneratedDoors::NearestWithin(const DoorScript& door, const Vector3& here, float reach) const
{
    // Twice the reach in x: a door the distance test accepts lies inside it whatever that test rounds.
    const float window = 2.0F * reach;
    // With x at 10 and a reach of 1, the scan covers x from 8 to 12.
    const auto first = std::lower_bound(byX.begin(), byX.end(), here.x - window,
                                        [](const Place& place, float x) { return place.x < x; });
    DoorScript* nearest = nullptr;
    std::size_t nearestOrder = 0;
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (auto at = first; at != byX.end() && at->x <= here.x + window; ++at) {
        DoorScript* other = doors[at->order];
        if (other == &door) {
            continue;
        }
        const float distance = glm::distance(here, places[at->order]);
        if (distance > reach) {
            continue;
        }
        // Doors with equal x may sort either way, so ties are settled by hierarchy order, not scan
        // order.
        if (distance < nearestDistance || (distance == nearestDistance && at->order < nearestOrder)) {
            nearest = other;
            nearestOrder = at->order;
            nearestDistance = distance;
        }
    }
    return nearest;
}

} // namespace facility
