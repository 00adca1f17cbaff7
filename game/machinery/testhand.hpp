#pragma once

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/scene/GameObject.hpp"
#include "game/interfaces/PlayerBodyUser.hpp"
#include "game/interfaces/TapButton.hpp"

namespace facility {

class DoorScript;
class RoomTemplates;

// A door button, card reader, hand scanner or elevator call button. The player stepping into its volume makes
// it the target of the next tap and puts the hand symbol on it; the hub's tap then uses its door. A button
// without a door is unpowered. Remote door control may slam an open door shut as the player steps up, and the
// VYR-173 entity standing at a closed door may open it.
class testhand final : public Behaviour, public TapButton, public PlayerBodyUser {
    FACILITY_COMPONENT(testhand)

    Handle<RoomTemplates> room;
    Handle<DoorScript> door;
    Handle<GameObject> vyr173;
    int elevFloor = 0;
    // The hand symbol (the object tagged "handsymbol").
    Handle<GameObject> hand;
    bool key = false;
    bool exitButton = false;
    Handle<GameObject> Player;

    void VisitFields(FieldVisitor& fields) override;

    // Runs the entering rule again when the player stands in the volume.
    void CheckObstacle();
    // Every 5 s: the VYR-173 entity at the closed door.
    void VYR173Check();
    // Once, 2 s after start: powers the gate containment doors when the level lacks their control rooms.
    void ExitButtonCheck();

    [[nodiscard]] TapDoor* TargetDoor() const override;
    [[nodiscard]] int FloorNumber() const override { return elevFloor; }
    [[nodiscard]] bool IsCardReader() const override { return key; }
    void TakePlayerBody(GameObject* body) override { Player = body; }
    void TakeVyr173(GameObject* entity) override { vyr173 = entity; }

protected:
    void Start() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void Entering();
    void ClearTarget();
    [[nodiscard]] RoomTemplates* Hub() const;
};

} // namespace facility
