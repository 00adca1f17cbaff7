#pragma once

#include "engine/scene/Behaviour.hpp"

namespace facility {

// The first scene's hand-on to resource loading: "ModGame" when the stored "mod" names a content pack, else
// "OriginalGame" with the built-in content.
class PreGameLoading final : public Behaviour {
    FACILITY_COMPONENT(PreGameLoading)

protected:
    void Start() override;
};

} // namespace facility
