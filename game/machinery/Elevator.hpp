#pragma once

#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/services/audio/AudioClip.hpp"
#include "game/interfaces/DoorElevator.hpp"

namespace facility {

class BoxCollider;
class DoorScript;
class Transform;

// A two-floor lift between two anchors, each with a cabin volume and a door. A call starts an 8.1 s trip: the
// departure door closes, the cabin hums and shakes, and on arrival the player standing in a cabin volume is moved
// to the other anchor with the same offset from it, the arrival door opens, and squad agents riding along are
// warped too. Three agents boarding together call it. A tunnel elevator finds its lower floor by name once the
// maintenance tunnels stand. The elevator of the VYR-096 event is slammed instead of travelling when the entity
// is angered, and is dead from then on.
class Elevator final : public Behaviour, public DoorElevator {
    FACILITY_COMPONENT(Elevator)

    static constexpr float TripSeconds = 8.1F;
    // The hum and the shake start this far into the trip.
    static constexpr float HumFrom = 6.8F;
    // A longer offset from the departure anchor is dropped: the player left the cabin area.
    static constexpr float MaxOffset = 20.0F;
    static constexpr float RestoreReach = 10.0F;
    static constexpr const char* SlamName = "VYR096TRIGGERELEVATOR";
    static constexpr const char* LowerFloorPrefix = "ElevatorDownFloor";

    bool checkpoint = false;
    bool needTeleportNTF = false;
    std::string p1;
    Handle<DoorScript> door1;
    Handle<DoorScript> door2;
    Handle<Transform> point1;
    Handle<Transform> point2;
    // `time`: a trip is running.
    bool tripRunning = false;
    // `timer`: time left of the trip; idle at or below 0.
    float tripTimer = -0.1F;
    // A call is pending.
    bool opened = false;
    // `i`: the floor the cabin stands at, 1 at `point1`, 2 at `point2`.
    int floor = 1;
    Handle<GameObject> Player;
    std::vector<Handle<GameObject>> NTF;
    bool played = true;
    Handle<AudioClip> moving;
    bool mt = false;
    Handle<BoxCollider> mtCollider;
    Handle<Transform> vyr096SpawnPoint;
    bool vyr096Spawned = false;

    void VisitFields(FieldVisitor& fields) override;

    [[nodiscard]] float timer() const override { return tripTimer; }
    [[nodiscard]] int i() const override { return floor; }
    void Call() override;

    // After a saved game is restored: the cabin's floor and doors follow where the player stands, 0.5 s later.
    void SetFloor();
    // The slam event of the VYR-096 elevator.
    void VYR096GateElevatorTrigger();

    // Timed calls.
    void FindLowerFloor();
    void SquadCall();
    void FloorFromPlayer();

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void Hum();
    void Step(DoorScript* departureDoor, const Transform* departure, DoorScript* arrivalDoor, const Transform* arrival);
    void MovePlayer(GameObject& player, const Transform* departure, const Transform* arrival);
    void WarpSquad(const Transform* arrival);
    [[nodiscard]] bool SlamsInstead() const;
    Routine Slam();
};

} // namespace facility
