#pragma once

#include "engine/scene/Behaviour.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace facility {

// A marker of the random-walk layout's scenes with one setting that nothing reads.
class RoomOpt final : public Behaviour {
    FACILITY_COMPONENT(RoomOpt)

    float distance = 0.0F;

    void VisitFields(FieldVisitor& fields) override { fields.Field("distance", distance); }
};

} // namespace facility
