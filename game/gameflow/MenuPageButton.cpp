/*
 * Passes a button press on to the menu component found on its target. The target is resolved at
 * each press, and the page or language comes from the fields that VisitFields exposes.
 */
#include "game/gameflow/MenuPageButton.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "game/content/Settings.hpp"
#include "game/gameflow/GameStart.hpp"

namespace facility {

const ComponentType& MenuPageButton::StaticType()
{
    static const ComponentType type =
        ComponentType::Define<MenuPageButton>("MenuPageButton").Method("Press", &MenuPageButton::Press);
    return type;
}

void MenuPageButton::VisitFields(FieldVisitor& fields)
{
    fields.Field("target", target);
    fields.Field("page", page);
    fields.Field("language", language);
}

void MenuPageButton::Press()
{
    const GameObject* object = target.Get();
    if (object == nullptr) {
        Log::Warning("MenuPageButton on " + gameObject().name() + " has no target");
        return;
    }
    // Settings is tried first and wins if the target holds both components. A language takes
    // precedence over the page; for a GameStart target it is ignored. A target with neither
    // component does nothing.
    if (Settings* settings = object->GetComponent<Settings>()) {
        if (!language.empty()) {
            settings->ChangeLanguage(language);
            return;
        }
        settings->WindowActive(page);
        return;
    }
    if (GameStart* menu = object->GetComponent<GameStart>()) {
        menu->WindowButton(page);
    }
}

} // namespace facility
