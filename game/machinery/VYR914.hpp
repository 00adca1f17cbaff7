#pragma once

#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

// The refining machine: for now only its intake list, which items dropped inside its box join; the refining
// itself comes with the machine.
class VYR914 final : public Behaviour {
    FACILITY_COMPONENT(VYR914)

    std::vector<Handle<GameObject>> gameobjects;

    void VisitFields(FieldVisitor& fields) override;

    // Adds the item to the intake; an item already in it is not added twice, so it is refined once.
    void AddToIntake(GameObject& item);
};

} // namespace facility
