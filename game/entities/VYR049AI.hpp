#pragma once

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

class AudioSource;
class GameObject;

// A stand-in for the VYR-049 entity until the entity itself is built: it walks its agent to `waypoint` and empties
// `waypoint` on arrival, as the light-zone lockdown room needs; its hunt, voice lines and kills come later.
class VYR049AI final : public Behaviour {
    FACILITY_COMPONENT(VYR049AI)

    bool canMove = true;         // off: it does not choose its own targets
    Handle<GameObject> waypoint; // where it is sent; emptied on arrival
    Handle<AudioSource> voice;

    // Within this distance of its waypoint it has arrived.
    static constexpr float ArrivalDistance = 1.0F;

    void VisitFields(FieldVisitor& fields) override;

protected:
    void Update() override;
};

} // namespace facility
