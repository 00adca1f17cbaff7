#pragma once

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

class AudioSource;
class DieScreen;
class GameObject;

// The scrolling credits, in the main menu and on the ending screen: shown, the list starts from the top with its
// music while the level's sounds are muted, and scrolls up; in the game scene a touch or a click leaves for the
// menu.
class CreditsList final : public Behaviour {
    FACILITY_COMPONENT(CreditsList)

    float speed = 1.0F; // local units per second
    Handle<AudioSource> source;
    Handle<GameObject> roomsParent; // its sounds are muted while the credits run
    bool mainMenu = true;
    Handle<DieScreen> dieScreen;

    void VisitFields(FieldVisitor& fields) override;

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void SetRoomVolumes(float volume);
    [[nodiscard]] bool Tapped() const;
};

} // namespace facility
