#pragma once

#include "engine/scene/Behaviour.hpp"

namespace facility {

// A switch between 60 frames per second and the platform's own pace.
class MiniSettings final : public Behaviour {
    FACILITY_COMPONENT(MiniSettings)

    bool fps_60 = false;

    void VisitFields(FieldVisitor& fields) override;

    void ChangeSettings();
};

} // namespace facility
