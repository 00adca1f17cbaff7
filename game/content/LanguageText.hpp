#pragma once

#include <string>

#include "engine/scene/Behaviour.hpp"

namespace facility {

// A label of the interface shown in the chosen language: the text of `key` goes into the text of its object once,
// the first time the label is enabled, so that a panel shown in the middle of a frame draws its labels in that
// frame. A screen that writes the text itself switches the label off first (`OwnText`), and it never applies.
class LanguageText final : public Behaviour {
    FACILITY_COMPONENT(LanguageText)

    std::string key;

    void VisitFields(FieldVisitor& fields) override;

protected:
    void OnEnable() override;

private:
    bool applied = false;
};

} // namespace facility
