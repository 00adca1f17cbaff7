/*
 * Watches for the Escape key each frame and opens the pause menu by activating its object; the
 * pausing itself is done by the menu when it is enabled.
 */
#include "game/gameflow/PauseButton.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Services.hpp"
#include "engine/services/input/Input.hpp"
#include "game/gameflow/VYRLoading.hpp"
#include "game/interfaces/DeathScreen.hpp"
#include "game/interfaces/EndingScreen.hpp"

namespace facility {

const ComponentType& PauseButton::StaticType()
{
    static const ComponentType type = ComponentType::Define<PauseButton>("PauseButton");
    return type;
}

void PauseButton::VisitFields(FieldVisitor& fields) { fields.Field("PauseMenu", PauseMenu); }

void PauseButton::Update()
{
    const Input* keys = scenes().services().Find<Input>();
    GameObject* menu = PauseMenu.Get();
    // The scene searches of AnotherScreenShown come last, so they run only in a frame where Escape
    // goes down and not in each one.
    if (keys == nullptr || menu == nullptr || !keys->GetKeyDown(KeyCode::Escape) || AnotherScreenShown()) {
        return;
    }
    menu->SetActive(true);
}

// Over the death, the ending or the loading screen the menu would start the game again behind it.
bool PauseButton::AnotherScreenShown() const
{
    // The death and ending screens can exist without being shown, so they are asked; the loading
    // screen counts as shown once the search finds it.
    const DeathScreen* death = scenes().FindObjectOfType<DeathScreen>(true);
    const EndingScreen* ending = scenes().FindObjectOfType<EndingScreen>(true);
    return (death != nullptr && death->isShowing()) || (ending != nullptr && ending->isShowing()) ||
           scenes().FindObjectOfType<VYRLoading>() != nullptr;
}

} // namespace facility
