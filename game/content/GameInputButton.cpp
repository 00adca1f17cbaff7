/*
 * Places a button from the stored touch layout when it starts and again whenever UpdateSet is
 * called, which the type also offers by name.
 */
#include "game/content/GameInputButton.hpp"

#include "engine/core/Preferences.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/content/TouchLayout.hpp"

namespace facility {

const ComponentType& GameInputButton::StaticType()
{
    static const ComponentType type =
        ComponentType::Define<GameInputButton>("GameInputButton").Method("UpdateSet", &GameInputButton::UpdateSet);
    return type;
}

void GameInputButton::VisitFields(FieldVisitor& fields) { fields.Field("buttonName", buttonName); }

void GameInputButton::Start() { UpdateSet(); }

void GameInputButton::UpdateSet()
{
    // Without stored preferences the button keeps the place and size the scene gave it.
    if (Preferences* stored = scenes().services().Find<Preferences>()) {
        ApplyTouchLayout(*stored, buttonName, transform());
    }
}

} // namespace facility
