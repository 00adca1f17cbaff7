#pragma once

#include "engine/scene/Behaviour.hpp"

namespace facility {

// Blinks the interface text on its object: hidden 1.5 s after start, shown 1.5 s later, and so on.
class Timer final : public Behaviour {
    FACILITY_COMPONENT(Timer)

    // Whether the text is shown.
    bool stat = true;

    void VisitFields(FieldVisitor& fields) override;

protected:
    void Start() override;

private:
    Routine Blink();
};

} // namespace facility
