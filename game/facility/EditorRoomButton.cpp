/*
 * Turns a click into a SelectRoom call on the linked grid, passing the button's RoomName
 * unchanged; an empty grid handle makes Select a no-op.
 */
#include "game/facility/EditorRoomButton.hpp"

#include "game/facility/ME_Grid.hpp"

namespace facility {

const ComponentType& EditorRoomButton::StaticType()
{
    static const ComponentType type =
        ComponentType::Define<EditorRoomButton>("EditorRoomButton").Method("Select", &EditorRoomButton::Select);
    return type;
}

void EditorRoomButton::VisitFields(FieldVisitor& fields)
{
    fields.Field("RoomName", RoomName);
    fields.Field("grid", grid);
}

void EditorRoomButton::Select()
{
    if (ME_Grid* editor = grid.Get()) {
        editor->SelectRoom(RoomName);
    }
}

} // namespace facility
