#pragma once

#include <string>

#include "engine/scene/Behaviour.hpp"

namespace facility {

// A label of the interface shown in the chosen language: the text of `key` goes into the text of its object.
class LanguageText final : public Behaviour {
    FACILITY_COMPONENT(LanguageText)

    std::string key;

    void VisitFields(FieldVisitor& fields) override;

protected:
    void Start() override;
};

} // namespace facility
