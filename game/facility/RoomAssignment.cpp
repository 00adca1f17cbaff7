/*
 * Decides what stands on each layout cell from its occupied neighbours, without touching the
 * scene. PlanCell gives shape, turn rule and forced name and advances a counter per shape, so it
 * has to be called once per cell and in grid order. DrawTurn later resolves the angle, and
 * PlanLevel runs the sequence for a whole level with the draws in placing order.
 */
#include "game/facility/RoomAssignment.hpp"

#include "game/facility/ForcedRoomTable.hpp"
#include "game/facility/TunnelMaze.hpp"

namespace facility {

// With a draw of 0, 1 or 2, the half-turned variant comes up for one value in three: across gives
// 270 for 1 and 90 for 0 or 2.
int StraightAngle(TurnRule turn, int draw)
{
    if (turn == TurnRule::Across) {
        return draw == 1 ? 270 : 90;
    }
    return draw == 1 ? 180 : 0;
}

// Expects x and y from 1 to 17: the neighbour reads go one cell further, and at() throws outside 0
// to 18.
std::optional<CellPlan> RoomAssignment::PlanCell(int x, int y)
{
    const int value = layout.MapTemp.at(x).at(y);
    if (value < 1) {
        return std::nullopt;
    }
    CellPlan cell;
    cell.x = x;
    cell.y = y;
    cell.zone = InstancingZone(y);
    if (value == CheckpointCell) {
        // A checkpoint uses no slot and keeps its unturned rotation.
        cell.shape = ROOM2;
        cell.checkpoint = true;
        // Row 12 gives checkpoint1 and row 6 gives checkpoint2; row 9 itself still belongs to the
        // second.
        cell.name = y > 9 ? "checkpoint1" : "checkpoint2";
        return cell;
    }
    // A checkpoint cell holds 255 and so counts as an occupied neighbour.
    const bool left = Occupied(x - 1, y);
    const bool right = Occupied(x + 1, y);
    const bool below = Occupied(x, y - 1);
    const bool above = Occupied(x, y + 1);
    const int neighbours =
        static_cast<int>(left) + static_cast<int>(right) + static_cast<int>(below) + static_cast<int>(above);
    const auto fixed = [&cell](int angle) {
        cell.turn = TurnRule::Fixed;
        cell.angle = angle;
    };
    switch (neighbours) {
    case 1:
        cell.shape = ROOM1;
        fixed(above ? 180 : left ? 90 : right ? 270 : 0);
        break;
    case 2:
        if (left && right) {
            cell.shape = ROOM2;
            cell.turn = TurnRule::Across;
        } else if (below && above) {
            cell.shape = ROOM2;
            cell.turn = TurnRule::Along;
        } else {
            // The remaining pair, right and below, matches no branch: its turn stays Unset, which
            // is the unturned corner.
            cell.shape = ROOM2C;
            if (left && above) {
                fixed(180);
            } else if (right && above) {
                fixed(270);
            } else if (left && below) {
                fixed(90);
            }
        }
        break;
    case 3:
        cell.shape = ROOM3;
        // When the cell above is the empty one, no branch applies and the room stays unturned.
        if (!below) {
            fixed(180);
        } else if (!left) {
            fixed(270);
        } else if (!right) {
            fixed(90);
        }
        break;
    case 4:
        cell.shape = ROOM4;
        break;
    default:
        // A cell without neighbours gets no room and uses no slot.
        return std::nullopt;
    }
    // The name is read before the counter moves, so the first room of a shape gets slot 0. The
    // counter also advances when no name was forced.
    cell.name = TakeForcedName(cell.shape);
    ++placedOfShape.at(cell.shape);
    return cell;
}

// Only straights consume a draw, so the other shapes leave the random sequence untouched.
int RoomAssignment::DrawTurn(const CellPlan& cell, DrawSource& draws)
{
    if (cell.turn == TurnRule::Across || cell.turn == TurnRule::Along) {
        return StraightAngle(cell.turn, draws.Range(0, 3));
    }
    return cell.turn == TurnRule::Fixed ? cell.angle : 0;
}

std::vector<PlannedRoom> RoomAssignment::PlanLevel(const FacilityLayout& layout, const RoomPicker& picker,
                                                   DrawSource& draws)
{
    RoomAssignment assignment(layout);
    std::vector<PlannedRoom> rooms;
    std::vector<std::string> placedNames;
    for (int y = 17; y >= 1; --y) {
        for (int x = 1; x <= 16; ++x) {
            std::optional<CellPlan> cell = assignment.PlanCell(x, y);
            if (!cell) {
                continue;
            }
            PlannedRoom room{*cell, picker.Choose(cell->zone, cell->shape, y, cell->name, draws), 0};
            // No template fits: the cell's slot stays used, but its maze and turn draws are
            // skipped, as in InstanceCell.
            if (!room.choice.index) {
                continue;
            }
            if (room.choice.byName) {
                placedNames.push_back(room.choice.name);
            }
            if (room.choice.buildsTunnels) {
                // The tunnel room's maze draws when the room is placed, before the room's turn.
                TunnelMaze::Generate(draws);
            }
            room.angle = DrawTurn(room.cell, draws);
            rooms.push_back(std::move(room));
        }
    }
    ForcedRoomTable::WarnUnplaced(placedNames);
    return rooms;
}

bool RoomAssignment::Occupied(int x, int y) const { return layout.MapTemp.at(x).at(y) >= 1; }

std::string RoomAssignment::TakeForcedName(int shape)
{
    const int slot = placedOfShape.at(shape);
    // Past the last slot the empty name leaves the choice to the weighted pick.
    if (slot >= layout.MaxRooms) {
        return {};
    }
    return layout.MapRoom.at(shape).at(slot);
}

} // namespace facility
