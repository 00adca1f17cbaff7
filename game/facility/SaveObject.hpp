#pragma once

#include <cstddef>
#include <optional>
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
    void InitBox(bool isTrigger);
    void InitDoorPoint();
    void RunBlinkTool();
    void RunDestroyTool();
    void RunDistanceTool();
    void RunMoveTool();
    void RunMultiTool();
    void RunSoundTool();
    void RunStopSoundTool();
    void RunSpawnNpcTool();
    void RunTeleportTool();
    void RunTimerTool();
    void DistanceCheck();
    void MoveCheck();
    // The check of a distance or move tool repeats from its first run on; later runs only rebuild the pair.
    void StartChecking();
    // Element 0 is the last object of the room bearing `first`, element 1 the last other one bearing `second`.
    void MakePair(const std::string& first, const std::string& second);
    // Both pair elements, or false (and the fault reported) when an id named no object of the room.
    [[nodiscard]] bool HasPair();
    void RunInRoom(const std::string& objectID);
    void React(std::size_t parameter);
    // The parameter, or none (and the fault reported) when the object has too few.
    [[nodiscard]] const std::string* Parameter(std::size_t index);
    // Parameter `index` read as whole milliseconds, in seconds.
    [[nodiscard]] std::optional<float> Milliseconds(std::size_t index);
    // `text`, taken from parameter `index`, read as a decimal number with '.'.
    [[nodiscard]] std::optional<float> Number(std::string_view text, std::size_t index);
    void Report(const std::string& fault);

    bool reportedFault = false;
};

} // namespace facility
