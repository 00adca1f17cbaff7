#pragma once

#include <string>

#include "engine/scene/Behaviour.hpp"
#include "game/player/VYR294CupsType.hpp"

namespace facility {

// A cup lying in the world: for now only the drink it holds, its name and whether it was drunk, as the inventory
// takes and drops them; the liquid's look and the drink machine come with the machine itself.
class Cup final : public Behaviour {
    FACILITY_COMPONENT(Cup)

    std::string cupName;
    VYR294CupsType cup;
    bool cupused = false;

    void VisitFields(FieldVisitor& fields) override;

    void SetCup(const VYR294CupsType& record, const std::string& name, bool used);
};

} // namespace facility
