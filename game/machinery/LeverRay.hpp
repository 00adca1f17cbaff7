#pragma once

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/scene/GameObject.hpp"

namespace facility {

class Lever;

// The volume in front of a group of levers. While the player stands in it, the lever under the centre of the
// screen gets the hand symbol and a tap pulls it. The tap is read before this frame's ray, so it pulls the lever
// that was targeted in the frame before.
class LeverRay final : public Behaviour {
    FACILITY_COMPONENT(LeverRay)

    // The player is inside the volume.
    bool rayEnabled = false;
    // The player object that entered.
    Handle<GameObject> Player;
    // The hand symbol (the object tagged "handsymbol").
    Handle<GameObject> hand;

    void VisitFields(FieldVisitor& fields) override;

    // The lever the hand symbol follows, none when it follows no lever.
    [[nodiscard]] Lever* Target() const;

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void Aim();
    void Follow(Lever* lever);

    Handle<Lever> target;
};

} // namespace facility
