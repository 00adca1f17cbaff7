#pragma once

#include <array>
#include <string>

namespace facility {

// What the room choice needs to know of one room template, in registry order.
struct RoomCandidate {
    std::string roomName;
    // The zone numbers (1 to 3) the template may be picked for, the remaining entries 0.
    std::array<int, 4> zone{};
    int Shape = 0;
    int Commonness = 0;
    bool spawnOnce = false;
};

} // namespace facility
