#pragma once

#include <string>

#include "engine/scene/Behaviour.hpp"

namespace facility {

// An on-screen button of play that takes the place and size the player gave its copy on the layout page.
class GameInputButton final : public Behaviour {
    FACILITY_COMPONENT(GameInputButton)

    std::string buttonName;

    void VisitFields(FieldVisitor& fields) override;

    // Stores the scene's layout when the name has none yet, then places the button as stored.
    void UpdateSet();

protected:
    void Start() override;
};

} // namespace facility
