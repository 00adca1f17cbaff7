#pragma once

#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace facility {

class GameObject;
class RoomTemplates;

// Fills one spot with a room drawn from its own list and keeps it only when it fits what is around: rays to the
// four sides tell open, wall and door sides apart, around the spot and again for the placed room, and a room
// stays when it has at least as many doors as the surroundings and a door on every side where they have one.
// Every step goes to the log.
class RoomSpawner2 final : public Behaviour {
    FACILITY_COMPONENT(RoomSpawner2)

    // The spot's zone, kept as a number so the scene can set it.
    enum cont : int { Light, Heavy, Entrance };

    // Side classes.
    static constexpr int Empty = 0;
    static constexpr int Wall = 1;
    static constexpr int Door = 2;

    std::vector<TemplateRef> Rooms;
    Handle<RoomTemplates> roomTemplates;
    int rand = 0;
    bool spawned = false;
    int containment = Light;
    int SpaceAmount = 0;
    int WallAmount = 0;
    int DoorAmount = 0;
    int SpaceAmountR = 0;
    int WallAmountR = 0;
    int DoorAmountR = 0;
    int HL = 0;
    int HR = 0;
    int HF = 0;
    int HB = 0;
    int HL_R = 0;
    int HR_R = 0;
    int HF_R = 0;
    int HB_R = 0;

    static constexpr double SpawnDelay = 0.1;
    static constexpr float SurroundingsRange = 22.0F;
    static constexpr float RoomRange = 20.0F;
    // Bounds on a list in which no room fits: draws in all, and quarter turns of one drawn room.
    static constexpr int MaxDraws = 100;
    static constexpr int MaxTurns = 3;

    void VisitFields(FieldVisitor& fields) override;

    // Fitting attempts until a room stays or the draws run out.
    void Spawn();
    // Removes the room and starts the attempts again.
    void RESET(GameObject& room);
    // The class of one side seen from the spot: empty, wall or door.
    [[nodiscard]] int Probe(const Vector3& direction, const Vector3& offset, float range) const;

protected:
    void Start() override;

private:
    // One attempt; true when the drawn room stays.
    bool Attempt();
    void ProbeSurroundings();
    void ProbeRoom();
    [[nodiscard]] bool DoorsMatch() const;
    // Takes the room out of the probes at once; the object goes at the end of the frame.
    void Remove(GameObject& room) const;
    // Turns the room a quarter at a time, probing it again after each turn; true when its doors then match.
    bool TurnUntilDoorsMatch(GameObject& room);
};

} // namespace facility
