/*
 * Runs scripted objects by id and keeps chains of ids finite. RunID walks the list and may be
 * entered again from an object's Run, so runDepth counts the nested calls, while reportedDepth and
 * reportedIds hold back repeated warnings.
 */
#include "game/facility/RoomTemplate.hpp"

#include "engine/core/Log.hpp"
#include "game/facility/SaveObject.hpp"

namespace facility {

const ComponentType& RoomTemplate::StaticType()
{
    static const ComponentType type = ComponentType::Define<RoomTemplate>("RoomTemplate");
    return type;
}

void RoomTemplate::VisitFields(FieldVisitor& fields) { fields.Field("objects", objects); }

void RoomTemplate::RunID(const std::string& objectID)
{
    // With a limit of 64, the 65th nested call returns here without running anything.
    if (runDepth >= MaxRunDepth) {
        if (!reportedDepth) {
            reportedDepth = true;
            Log::Warning(name() + ": ids run ids " + std::to_string(MaxRunDepth) + " deep at \"" + objectID +
                         "\"; the chain stops here");
        }
        return;
    }
    ++runDepth;
    // The destructor lowers the depth however the scope is left, so later calls start from the
    // right count.
    struct DepthGuard {
        int& depth;
        ~DepthGuard() { --depth; }
    } guard{runDepth};
    bool borne = false;
    // By index: a run may walk the list again.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SaveObject* object = objects[i].Get();
        if (object != nullptr && object->ObjectID == objectID) {
            borne = true;
            object->Run();
        }
    }
    if (!borne) {
        ReportUnknown(objectID);
    }
}

void RoomTemplate::ReportUnknown(const std::string& objectID)
{
    // insert reports true in second only when the id was not yet in the set.
    if (reportedIds.insert(objectID).second) {
        Log::Warning(name() + ": no object of the room bears the id \"" + objectID + "\"");
    }
}

} // namespace facility
