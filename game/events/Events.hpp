#pragma once

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

class GameObject;

// The room trigger that switches a waiting room event on: the player's first entry rolls once per map, always
// with `type` 1 and with odds of 6 in 11 otherwise, and the trigger then removes itself. A room restored with its
// event still off comes back with this trigger from its template, so the roll happens again.
class Events final : public Behaviour {
    FACILITY_COMPONENT(Events)

    float type = 1.0F;
    Handle<GameObject> Event; // the room's `LevelObject.Event`

    void VisitFields(FieldVisitor& fields) override;

    void ActivateEventTrigger();
    void Activate();

protected:
    void OnTriggerEnter(Collider& other) override;

private:
    bool rolled = false; // removal takes effect at the end of the frame; a second contact must not roll again
};

} // namespace facility
