#pragma once

#include "engine/scene/Behaviour.hpp"

namespace facility {

// A patrol point in a room: the task-force squad and the entities that patrol walk from one to the next. A point
// someone has just reached is closed for a while, so that walkers spread out.
class NTFWayPoint final : public Behaviour {
    FACILITY_COMPONENT(NTFWayPoint)

    static constexpr double SquadClosed = 90.0;
    static constexpr double VYR049Closed = 120.0;

    bool stop = false;     // closed for the squad
    bool elevator = false; // never chosen by the squad
    int number = 0;
    bool stop049 = false; // closed for the VYR-049 entity

    void VisitFields(FieldVisitor& fields) override;

    void Stop();
    void Stop049();
    void wait();
    void wait049();
};

} // namespace facility
