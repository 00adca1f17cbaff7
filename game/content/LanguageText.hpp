#pragma once

#include <string>

#include "engine/scene/Behaviour.hpp"

namespace facility {

// A label of the interface shown in the chosen language: the text of `key` goes into the text of its object once,
// as the label first comes to life, so that a panel shown in the middle of a frame draws its labels in that frame.
class LanguageText final : public Behaviour {
    FACILITY_COMPONENT(LanguageText)

    std::string key;

    void VisitFields(FieldVisitor& fields) override;

protected:
    void Awake() override;
};

} // namespace facility
