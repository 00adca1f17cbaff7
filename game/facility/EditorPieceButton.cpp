/*
 * Hands its RoomName to the grid's SelectRoom when Select is called, so each button carries its
 * own choice; with no grid set, the call does nothing.
 */
#include "game/facility/EditorPieceButton.hpp"

#include "game/facility/ME_Grid.hpp"

namespace facility {

const ComponentType& EditorPieceButton::StaticType()
{
    static const ComponentType type =
        ComponentType::Define<EditorPieceButton>("EditorPieceButton").Method("Select", &EditorPieceButton::Select);
    return type;
}

void EditorPieceButton::VisitFields(FieldVisitor& fields)
{
    fields.Field("RoomName", RoomName);
    fields.Field("grid", grid);
}

void EditorPieceButton::Select()
{
    if (ME_Grid* editor = grid.Get()) {
        editor->SelectRoom(RoomName);
    }
}

} // namespace facility
