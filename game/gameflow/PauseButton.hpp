#pragma once

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

class GameObject;

// Opens the pause menu on the Escape key (the device's back key, the HUD's pause button), except while the
// death screen, the ending screen or the loading screen is shown.
class PauseButton final : public Behaviour {
    FACILITY_COMPONENT(PauseButton)

    Handle<GameObject> PauseMenu;

    void VisitFields(FieldVisitor& fields) override;

protected:
    void Update() override;

private:
    [[nodiscard]] bool AnotherScreenShown() const;
};

} // namespace facility
