#pragma once

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "game/interfaces/PlayerBodyUser.hpp"

namespace facility {

class GameObject;

// A two-position wall lever. Its angle about its local x axis is its state, which room events and the saved game
// read and put back through SetAngle.
class Lever final : public Behaviour, public PlayerBodyUser {
    FACILITY_COMPONENT(Lever)

    bool ccont = false; // the remote-door-control lever of the control room
    float rotationX = 0.0F;
    float maxRotation = 90.0F;
    float minRotation = -90.0F;
    int VYR106LeverID = 0;
    bool vyr895 = false; // the coffin room's video lever
    bool usable = true;
    Handle<GameObject> Player;

    void VisitFields(FieldVisitor& fields) override;

    // Sets the angle without a sound and without telling any room event. On the remote-door-control lever the
    // upper position switches remote door control off and the lower one on; the check that powers the Gate A
    // containment door's buttons by it comes with the lever's pull.
    void SetAngle(float angle);

    void TakePlayerBody(GameObject* body) override;

protected:
    void Start() override;

private:
    void ApplyAngle();
};

} // namespace facility
