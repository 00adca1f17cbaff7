#pragma once

#include "engine/scene/FieldVisitor.hpp"

namespace facility {

// One entry of the hub's random-walk room lists: a room with its weight. A unique room is chosen before any
// weighted one and leaves the list when chosen.
struct RoomPrefab {
    TemplateRef room;
    int chance = 0;
    bool oneRoom = false;

    void VisitFields(FieldVisitor& fields)
    {
        fields.Field("room", room);
        fields.Field("chance", chance);
        fields.Field("oneRoom", oneRoom);
    }
};

} // namespace facility
