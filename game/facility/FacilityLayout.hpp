#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.hpp"
#include "game/facility/MapGrid.hpp"

namespace facility {

// The layout of one seed: what the generator computes before any room is placed.
struct FacilityLayout {
    int randomSeed = 0;
    std::string AccessCode;
    std::string MTCode;
    MapTempGrid MapTemp{};
    // Forced room names by shape code and slot; "" where no name is forced. MaxRooms slots per shape.
    std::array<std::vector<std::string>, ShapeCount> MapRoom;
    int MaxRooms = 0;
    // Rooms of each shape code in each zone index 0 to 2.
    std::array<std::array<int, ZONEAMOUNT>, ShapeCount> counts{};
    // Every line the generator logged, in order.
    std::vector<std::string> log;

    // Writes a line to the engine log and keeps it with the layout.
    void Record(LogLevel level, std::string text);
    [[nodiscard]] int Count(int shape, int zone) const { return counts.at(shape).at(zone); }
    [[nodiscard]] int Total(int shape) const;
};

} // namespace facility
