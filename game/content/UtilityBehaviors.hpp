#pragma once

#include "engine/scene/Behaviour.hpp"

namespace facility {

// The reload key of debug builds: R (on the keyboard or an on-screen button) loads the active scene again.
class UtilityBehaviors final : public Behaviour {
    FACILITY_COMPONENT(UtilityBehaviors)

protected:
    void Update() override;
};

} // namespace facility
