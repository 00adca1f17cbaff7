#pragma once

#include <string_view>

#include "engine/scene/Behaviour.hpp"

namespace facility {

// The difficulty of the running game. At most one flag is on; a game from a facility map file has none.
// Found by type in the game scene.
class GM final : public Behaviour {
    FACILITY_COMPONENT(GM)

    bool easy = false;   // "Safe"
    bool normal = false; // "Euclid"
    bool hard = false;   // "Keter"

    void VisitFields(FieldVisitor& fields) override;

    // "Safe", "Euclid", "Keter" or "null", tested in that order.
    [[nodiscard]] std::string_view GetDifficuty() const;
};

} // namespace facility
