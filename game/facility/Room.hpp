#pragma once

#include "engine/core/Math.hpp"

namespace facility {

// One occupied cell of the random-walk layout: where it lies relative to the start cell and which of its four
// neighbours are occupied.
struct Room {
    Vector2 gridPos{0.0F, 0.0F};
    bool doorTop = false;   // the cell at y + 1 is occupied
    bool doorBot = false;   // the cell at y - 1 is occupied
    bool doorLeft = false;  // the cell at x - 1 is occupied
    bool doorRight = false; // the cell at x + 1 is occupied
    int type = 0;           // 1 for the start cell, 0 for every other

    Room(const Vector2& position, int cellType) : gridPos(position), type(cellType) {}
};

} // namespace facility
