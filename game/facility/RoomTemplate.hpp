#pragma once

#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace facility {

class SaveObject;

// The root of a custom room: holds the room's scripted objects and runs their ids.
class RoomTemplate final : public Behaviour {
    FACILITY_COMPONENT(RoomTemplate)

    // The room's scripted objects in reading order: "OBJ" meshes first, then the entities.
    std::vector<Handle<SaveObject>> objects;

    void VisitFields(FieldVisitor& fields) override;

    // Runs every object of this room that bears the id, in list order. An id no object bears runs nothing and is
    // logged once.
    void RunID(const std::string& objectID);
};

} // namespace facility
