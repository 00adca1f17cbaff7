#pragma once

#include <set>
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

    // How deep ids may run ids: a chain that runs itself ends here, with a log line, instead of exhausting the
    // stack.
    static constexpr int MaxRunDepth = 64;

    void VisitFields(FieldVisitor& fields) override;

    // Runs every object of this room that bears the id, in list order; a run may run further ids before the walk
    // goes on. An id no object bears runs nothing and is logged once.
    void RunID(const std::string& objectID);

private:
    void ReportUnknown(const std::string& objectID);

    int runDepth = 0;
    bool reportedDepth = false;
    std::set<std::string> reportedIds;
};

} // namespace facility
