#pragma once

#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

class DoorScript;
class Lever;

// The storage room: any of its levers opens the storage door once, and then none of them works again. It keeps
// no progress; a restored room stands as its template has it.
class room3storage final : public Behaviour {
    FACILITY_COMPONENT(room3storage)

    Handle<DoorScript> door;
    std::vector<Handle<Lever>> levers;

    void VisitFields(FieldVisitor& fields) override;

    // A lever was pulled.
    void OpenDoor();
};

} // namespace facility
