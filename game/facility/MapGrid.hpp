#pragma once

#include <array>

namespace facility {

// Shape codes of a room, as rooms, the generator and saved games store them.
inline constexpr int ROOM1 = 1;      // dead end
inline constexpr int ROOM2 = 2;      // straight
inline constexpr int ROOM2C = 3;     // corner
inline constexpr int ROOM3 = 4;      // three-way
inline constexpr int ROOM4 = 5;      // four-way
inline constexpr int ShapeCount = 6; // tables indexed by shape code; entry 0 is never used

inline constexpr int MapWidth = 18;
inline constexpr int MapHeight = 18;
inline constexpr int ZONEAMOUNT = 3;

// The layout grid holds one more column and row than the map, so every neighbour read of the generator's
// scans lands inside it.
inline constexpr int GridSize = 19;
// A hall cell where a hall crosses a zone border.
inline constexpr int CheckpointCell = 255;
inline constexpr float CellSize = 20.5F;

// Indexed [column][row]; row 17 is the top (light containment), row 1 the bottom (entrance).
using MapTempGrid = std::array<std::array<int, GridSize>, GridSize>;

// The layout's zone index of a grid row: rows 13 to 17 give 0, rows 7 to 12 give 1, rows 1 to 6 give 2.
int GetZone(int row);
// The zone number the instancing writes for a grid row: 3 for rows 1 to 6, 2 for rows 7 to 11, else 1. Row 12
// is light containment here although the layout counts it with heavy containment.
int InstancingZone(int row);

} // namespace facility
