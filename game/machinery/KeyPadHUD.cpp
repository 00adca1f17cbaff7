/*
 * Runs the code panel from opening to closing. SetDoor stores the door and OnEnable resets the
 * display and pauses a one-player game; digit presses then build up `keyCode`, which Enter hands
 * to the door. An accepted code uses the door and closes the panel, while a refused one starts
 * DeniedSequence, which closes it after the flashes. Both ways end in Exit, which undoes what
 * OnEnable did to the touch controls and the clock.
 */
#include "game/machinery/KeyPadHUD.hpp"

#include <string_view>

#include "engine/core/Time.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/SetShown.hpp"
#include "engine/services/input/Input.hpp"
#include "engine/services/ui/Button.hpp"
#include "engine/services/ui/Text.hpp"
#include "game/content/GameModSounds.hpp"
#include "game/gameflow/GameText.hpp"
#include "game/gameflow/NetworkedPlayer.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/machinery/DoorNeighbours.hpp"
#include "game/machinery/DoorScript.hpp"

namespace facility {

namespace {

constexpr double DeniedStepSeconds = 0.75;
constexpr double DeniedLastSeconds = 0.5;
constexpr int DeniedFlashes = 5;

// The code display's own text is the panel's title; the denied sign's is its message.
void Label(const Handle<GameObject>& object, std::string_view key)
{
    const GameObject* holder = object.Get();
    if (ui::Text* label = holder != nullptr ? holder->GetComponent<ui::Text>() : nullptr) {
        label->text = GameText(key);
    }
}

// Names such as "10" or "Clear" fail the length test, so only single digits are bound in Awake.
bool IsDigit(const std::string& name) { return name.size() == 1 && name[0] >= '0' && name[0] <= '9'; }

} // namespace

const ComponentType& KeyPadHUD::StaticType()
{
    static const ComponentType type = ComponentType::Define<KeyPadHUD>("KeyPadHUD")
                                          .Method("Clear", &KeyPadHUD::Clear)
                                          .Method("Enter", &KeyPadHUD::Enter)
                                          .Method("Exit", &KeyPadHUD::Exit)
                                          .Method("AccessDeniend", &KeyPadHUD::AccessDeniend);
    return type;
}

void KeyPadHUD::VisitFields(FieldVisitor& fields)
{
    fields.Field("keyCode", keyCode);
    fields.Field("text", text);
    fields.Field("door", door);
    fields.Field("textObject", textObject);
    fields.Field("codeObject", codeObject);
    fields.Field("deniedObject", deniedObject);
    fields.Field("input", input);
}

// A coded door that is not a DoorScript leaves `door` null, and Enter then denies whatever is
// typed.
void KeyPadHUD::SetDoor(TapDoor& coded) { door = dynamic_cast<DoorScript*>(&coded); }

void KeyPadHUD::Awake()
{
    Label(textObject, "game.keypad.title");
    Label(deniedObject, "game.keypad.denied");
    const GameObject* pad = codeObject.Get();
    if (pad == nullptr) {
        return;
    }
    for (ui::Button* digit : pad->GetComponentsInChildren<ui::Button>(true)) {
        const std::string name = digit->gameObject().name();
        if (IsDigit(name)) {
            // The listener holds a handle instead of a bare pointer, so a press after the panel is
            // gone does nothing.
            digit->onClick.AddListener([self = Handle<KeyPadHUD>(this), name] {
                if (self) {
                    self->Button(name);
                }
            });
        }
    }
}

void KeyPadHUD::OnEnable()
{
    // The panel object is reused: a denied round leaves the title and pad hidden and the sign lit,
    // so each opening resets them all.
    keyCode.clear();
    ShowCode();
    SetShown(textObject, true);
    SetShown(codeObject, true);
    SetShown(deniedObject, false);
    SetShown(input, true);
    if (const RoomTemplates* hub = RoomTemplates::instance.Get()) {
        SetShown(hub->input, false);
    }
    // The pause rule: a second player's game keeps running.
    if (scenes().FindObjectsOfType<NetworkedPlayer>().size() == 1) {
        scenes().time().SetTimeScale(0.0F);
    }
}

void KeyPadHUD::Update()
{
    const Input* keys = scenes().services().Find<Input>();
    // Backspace closes the whole panel; it does not delete a digit.
    if (keys != nullptr && keys->GetKeyDown(KeyCode::Backspace)) {
        Exit();
    }
}

void KeyPadHUD::Button(const std::string& key)
{
    Pressed();
    // A fifth digit still clicks but is dropped: "1234" followed by 5 stays "1234".
    if (keyCode.size() < CodeLength) {
        keyCode += key;
        ShowCode();
    }
}

void KeyPadHUD::Clear()
{
    Pressed();
    keyCode.clear();
    ShowCode();
}

void KeyPadHUD::Enter()
{
    Pressed();
    DoorScript* coded = door.Get();
    const GameModSounds* sounds = DoorNeighbours::Sounds();
    // The length is not checked here, so a short or empty entry goes to the door as well.
    if (coded != nullptr && coded->AcceptsCode(keyCode)) {
        if (sounds != nullptr) {
            DoorNeighbours::PlayerOneShot(scenes(), sounds->ScannerUse);
        }
        coded->UseDoor(false, false);
        Exit();
        return;
    }
    if (sounds != nullptr) {
        DoorNeighbours::PlayerOneShot(scenes(), sounds->ScannerFailed);
    }
    AccessDeniend();
}

void KeyPadHUD::Exit()
{
    // Stops a running denied sequence, which could otherwise close the panel again after it has
    // been reopened.
    if (denied) {
        StopCoroutine(denied);
        denied = {};
    }
    SetShown(input, false);
    if (const RoomTemplates* hub = RoomTemplates::instance.Get()) {
        SetShown(hub->input, true);
    }
    scenes().time().SetTimeScale(1.0F);
    gameObject().SetActive(false);
}

void KeyPadHUD::AccessDeniend()
{
    // A second denial restarts the sequence, so two of them do not toggle the sign against each
    // other.
    if (denied) {
        StopCoroutine(denied);
    }
    denied = StartCoroutine(DeniedSequence());
}

Routine KeyPadHUD::DeniedSequence()
{
    SetShown(textObject, false);
    SetShown(codeObject, false);
    keyCode.clear();
    ShowCode();
    bool shown = false;
    // The sign toggles every 0.75 s: on at 0.75, off at 1.5, on at 2.25, off at 3.0, on at 3.75.
    // The odd count leaves it lit for the last 0.5 s, and the panel closes after 4.25 s.
    for (int flash = 0; flash < DeniedFlashes; ++flash) {
        co_await WaitRealSeconds(DeniedStepSeconds);
        shown = !shown;
        SetShown(deniedObject, shown);
    }
    co_await WaitRealSeconds(DeniedLastSeconds);
    // Cleared before Exit, which would otherwise stop the very routine that is calling it.
    denied = {};
    Exit();
}

void KeyPadHUD::ShowCode()
{
    if (ui::Text* shown = text.Get()) {
        shown->text = keyCode;
    }
}

void KeyPadHUD::Pressed()
{
    if (const GameModSounds* sounds = DoorNeighbours::Sounds()) {
        DoorNeighbours::PlayerOneShot(scenes(), sounds->ButtonUse);
    }
}

} // namespace facility
