#pragma once

#include <string>

#include "engine/scene/Behaviour.hpp"

namespace facility {

// A volume that grants an achievement every time the player walks into it.
class AchievementTrigger final : public Behaviour {
    FACILITY_COMPONENT(AchievementTrigger)

    std::string Achievement;

    void VisitFields(FieldVisitor& fields) override;

protected:
    void OnTriggerEnter(Collider& other) override;
};

} // namespace facility
