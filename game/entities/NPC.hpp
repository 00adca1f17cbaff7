#pragma once

#include <string>

#include "engine/scene/Behaviour.hpp"

namespace facility {

// The marker on every character that is not a player; the best night-vision goggles show its name.
class NPC final : public Behaviour {
    FACILITY_COMPONENT(NPC)

    std::string NPCName;

    void VisitFields(FieldVisitor& fields) override;
};

} // namespace facility
