#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace facility {

class RoomTemplate;

// One scripted object of a custom room: a mesh, a tool, a trigger or a door generator. It bears an id, a type and
// text parameters; parameter 0 of a tool or trigger is only a label, the working parameters start at 1. Triggers
// react to any body tagged "Player"; a tool acts when its id is run, by a trigger, a timer or another tool. Ids are
// looked up in the object's own room only.
//
// A parameter that is missing, a number that does not read (numbers are read with '.', whatever the locale) or an
// id that no object of the room bears makes the action do nothing; the object logs the first such fault once.
class SaveObject final : public Behaviour {
    FACILITY_COMPONENT(SaveObject)

    std::string ObjectID;
    std::string type = "NONE";
    std::vector<std::string> settings;
    Handle<RoomTemplate> rt;
    // Set at every run; the distance and move tools act only while it is set and clear it when they are done.
    bool activated = false;
    // The pair a distance, move or teleport tool works on, made anew at each run.
    std::vector<Handle<GameObject>> gameObjects = std::vector<Handle<GameObject>>(2);

    // Every how many seconds a distance or move tool checks its pair.
    static constexpr double CheckPeriod = 0.2;
    static constexpr float MoveArrivalDistance = 0.5F;
    static constexpr float BodyMass = 10.0F;
    static constexpr float KillDamage = 100000000.0F;
    static constexpr float GasBlinkSteps = 90.0F;
    static constexpr float DoorPointZ = -10.32498F;

    void VisitFields(FieldVisitor& fields) override;

    // Set-up by type, once, after ObjectID, type, settings and rt are set.
    void Init();
    // Performs the object's action.
    void Run();
    // The repeated check of a distance or move tool, called by name every CheckPeriod seconds.
    void miniUpdate();
    // The timer's routine: waits `time` seconds of game time, then runs `runID` in the room.
    Routine wait(float time, std::string runID);

protected:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    bool startedChecking = false;
    bool reportedFault = false;
};

} // namespace facility
