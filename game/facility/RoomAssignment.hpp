#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DrawSource.hpp"
#include "game/facility/FacilityLayout.hpp"
#include "game/facility/RoomPicker.hpp"

namespace facility {

// How a room is turned once placed.
enum class TurnRule {
    Unset,  // no turn is set: the room keeps its unturned rotation, which its start reads as 0
    Fixed,  // turned by CellPlan::angle
    Across, // a straight between (x - 1, y) and (x + 1, y): 270 when its turn draw is 1, else 90
    Along,  // a straight between (x, y - 1) and (x, y + 1): 180 when its turn draw is 1, else 0
};

// What the instancing places at one occupied grid cell, before any draw.
struct CellPlan {
    int x = 0;
    int y = 0;
    // The zone number written into the placeholder (1 to 3).
    int zone = 0;
    int shape = 0;
    bool checkpoint = false;
    // The name asked for: a forced name or a checkpoint; "" for a random pick.
    std::string name;
    TurnRule turn = TurnRule::Unset;
    int angle = 0;
};

// One room as the instancing places it when nothing else draws while the level is built.
struct PlannedRoom {
    CellPlan cell;
    RoomChoice choice;
    // The turn in degrees; 0 for a room whose turn is not set.
    int angle = 0;
};

// The turn of a straight from its draw in [0, 3).
int StraightAngle(TurnRule turn, int draw);

// The instancing's bookkeeping over the layout grid, without the scene: which shape, turn and forced name
// each cell gets, handing out each shape's forced slots in grid order (row 17 first, column 1 first).
class RoomAssignment {
public:
    explicit RoomAssignment(const FacilityLayout& grid) : layout(grid) {}

    // The cell's plan, or nothing for an empty cell. A room cell takes the next slot of its shape.
    std::optional<CellPlan> PlanCell(int x, int y);
    // The room's turn: a straight draws for it, every other room takes its plan's.
    static int DrawTurn(const CellPlan& cell, DrawSource& draws);

    // Every room of the level in instancing order, with each cell's draws in their order: the weighted pick
    // when no template is chosen by name, the tunnel maze of the tunnel room, then a straight's turn. Logs the forced
    // names that were not placed.
    static std::vector<PlannedRoom> PlanLevel(const FacilityLayout& layout, const RoomPicker& picker,
                                              DrawSource& draws);

    [[nodiscard]] const std::array<int, ShapeCount>& MapRoomID() const { return placedOfShape; }

private:
    [[nodiscard]] bool Occupied(int x, int y) const;
    std::string TakeForcedName(int shape);

    const FacilityLayout& layout;
    std::array<int, ShapeCount> placedOfShape{};
};

} // namespace facility
