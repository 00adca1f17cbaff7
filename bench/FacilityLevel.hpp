#pragma once

#include <vector>

#include "engine/core/Math.hpp"

namespace facility::bench {

struct LevelBox {
    Vector3 center;
    Vector3 size;
};

// A facility-sized level made of boxes: 18 x 18 cells of 20.5 units, each a room with a floor and four walls
// with a doorway in each, and corridor walls leading to the next room along x and z.
inline std::vector<LevelBox> FacilityBoxes()
{
    constexpr int cells = 18;
    constexpr float cell = 20.5F;
    constexpr float room = 16.0F;
    constexpr float door = 3.0F;
    constexpr float wallHeight = 4.0F;
    constexpr float wall = 0.5F;
    const float segment = (room - door) * 0.5F;
    std::vector<LevelBox> boxes;
    for (int x = 0; x < cells; ++x) {
        for (int z = 0; z < cells; ++z) {
            const Vector3 c{static_cast<float>(x) * cell, 0.0F, static_cast<float>(z) * cell};
            boxes.push_back({c + Vector3(0, -0.1F, 0), {cell, 0.2F, cell}});
            for (const float side : {-1.0F, 1.0F}) {
                for (const float end : {-1.0F, 1.0F}) {
                    const float along = end * (door + segment) * 0.5F;
                    boxes.push_back(
                        {c + Vector3(side * room * 0.5F, wallHeight * 0.5F, along), {wall, wallHeight, segment}});
                    boxes.push_back(
                        {c + Vector3(along, wallHeight * 0.5F, side * room * 0.5F), {segment, wallHeight, wall}});
                }
                // Corridor walls from this room's +x and +z doorways to the next room.
                const float corridor = cell - room;
                boxes.push_back(
                    {c + Vector3(cell * 0.5F, wallHeight * 0.5F, side * door * 0.5F), {corridor, wallHeight, wall}});
                boxes.push_back(
                    {c + Vector3(side * door * 0.5F, wallHeight * 0.5F, cell * 0.5F), {wall, wallHeight, corridor}});
            }
        }
    }
    return boxes;
}

} // namespace facility::bench
