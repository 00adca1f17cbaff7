#pragma once

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "game/interfaces/PlayerBodyUser.hpp"

namespace facility {

class GameObject;
class VYR106Room;
class room049;
class room2servers;
class room2sl;
class room3storage;

// A two-position wall lever. Its angle about its local x axis is its state, which room events and the saved game
// read and put back through SetAngle. A pull flips it and tells the room events it is wired to; the control
// room's lever switches remote door control, the coffin room's lever the video feed.
class Lever final : public Behaviour, public PlayerBodyUser {
    FACILITY_COMPONENT(Lever)

    bool ccont = false; // the remote-door-control lever of the control room
    float rotationX = 0.0F;
    float maxRotation = 90.0F;
    float minRotation = -90.0F;
    Handle<facility::room049> room049;
    Handle<VYR106Room> room106;
    Handle<facility::room2servers> room2servers;
    Handle<facility::room2sl> room2sl;
    Handle<facility::room3storage> room3storage;
    int VYR106LeverID = 0;
    bool vyr895 = false; // the coffin room's video lever
    bool usable = true;
    Handle<GameObject> Player;

    static constexpr double CheckADelay = 0.5;

    void VisitFields(FieldVisitor& fields) override;

    // The player's pull.
    void Use();
    // Sets the angle without a sound and without telling any room event. On the remote-door-control lever the
    // upper position switches remote door control off and the lower one on, and the Gate A containment door's
    // buttons follow half a second later.
    void SetAngle(float angle);
    // Powers the Gate A containment door's buttons while remote door control is off, cuts them while it is on.
    void CheckA();
    // Wraps an angle beyond a full turn back by one turn, then clamps it to [min, max].
    [[nodiscard]] static float ClampAngle(float angle, float min, float max);

    void TakePlayerBody(GameObject* body) override;

protected:
    void Start() override;

private:
    void ApplyAngle();
    void Forward();
    void SwitchRemoteDoorControl();
};

} // namespace facility
