#pragma once

#include <string>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/scene/GameObject.hpp"
#include "game/interfaces/CodePanel.hpp"

namespace facility {

class DoorScript;
namespace ui {
class Text;
}

// The four-digit code panel on the HUD. The hub gives it the door and shows it; while it is open the game's own
// touch controls are hidden and, in a one-player game, time stands still. A wrong code flashes the denied sign
// in real time, since the game's clock is stopped, and closes the panel.
class KeyPadHUD final : public Behaviour, public CodePanel {
    FACILITY_COMPONENT(KeyPadHUD)

    // The digits typed so far, at most four.
    std::string keyCode;
    Handle<ui::Text> text;
    Handle<DoorScript> door;
    Handle<GameObject> textObject;
    Handle<GameObject> codeObject;
    Handle<GameObject> deniedObject;
    // The panel's own input layer.
    Handle<GameObject> input;

    static constexpr std::size_t CodeLength = 4;

    void VisitFields(FieldVisitor& fields) override;

    void SetDoor(TapDoor& coded) override;
    // A digit button, with its digit.
    void Button(const std::string& key);
    void Clear();
    void Enter();
    void Exit();
    // The denied sign flashes, then the panel closes.
    void AccessDeniend();

protected:
    // The digit buttons of the pad are bound by their object names, "0" to "9".
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    Routine DeniedSequence();
    void ShowCode();
    void Pressed();

    RoutineHandle denied;
};

} // namespace facility
