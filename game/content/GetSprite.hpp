#pragma once

#include <string>

#include "engine/scene/Behaviour.hpp"

namespace facility {

// Gives its object's UI image, or else its sprite renderer, the active content pack's picture of the name
// `spriteName` when the object starts. With the built-in content the sprite stays as the scene set it.
class GetSprite final : public Behaviour {
    FACILITY_COMPONENT(GetSprite)

    std::string spriteName;

    void VisitFields(FieldVisitor& fields) override;

protected:
    void Start() override;
};

} // namespace facility
