/*
 * Hands this button's piece name to the map editor's grid, which then rebuilds its preview.
 */
#include "game/facility/ME_PieceButton.hpp"

#include "game/facility/ME_Grid.hpp"

namespace facility {

const ComponentType& ME_PieceButton::StaticType()
{
    static const ComponentType type =
        ComponentType::Define<ME_PieceButton>("ME_PieceButton").Method("Select", &ME_PieceButton::Select);
    return type;
}

void ME_PieceButton::VisitFields(FieldVisitor& fields)
{
    fields.Field("RoomName", RoomName);
    fields.Field("grid", grid);
}

void ME_PieceButton::Select()
{
    // The grid is looked up at each press; if it is gone, the press does nothing.
    if (ME_Grid* editor = grid.Get()) {
        editor->SelectRoom(RoomName);
    }
}

} // namespace facility
