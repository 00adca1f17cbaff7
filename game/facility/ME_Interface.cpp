/*
 * Connects the template-name field to the map editor's grid and offers the way back to the menu.
 */
#include "game/facility/ME_Interface.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Preferences.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/ui/InputField.hpp"
#include "game/content/MenuHop.hpp"
#include "game/facility/ME_Grid.hpp"

namespace facility {

const ComponentType& ME_Interface::StaticType()
{
    static const ComponentType type =
        ComponentType::Define<ME_Interface>("ME_Interface").Method("BackToMenu", &ME_Interface::BackToMenu);
    return type;
}

void ME_Interface::VisitFields(FieldVisitor& fields)
{
    fields.Field("grid", grid);
    fields.Field("nameField", nameField);
}

void ME_Interface::Start()
{
    ui::InputField* field = nameField.Get();
    ME_Grid* editor = grid.Get();
    if (field == nullptr || editor == nullptr) {
        Log::Error("ME_Interface: the template-name field or the grid is missing");
        return;
    }
    // The field takes the grid's current name before the listener is added, and without notifying,
    // so filling it does not count as typing.
    field->SetTextWithoutNotify(editor->templateName);
    // The listener holds a copy of the handle and resolves it on each change, so typing after the
    // grid is gone does nothing.
    field->onValueChanged.AddListener([target = grid](const std::string& typed) {
        if (ME_Grid* named = target.Get()) {
            named->SetTemplateName(typed);
        }
    });
}

void ME_Interface::BackToMenu()
{
    Preferences* preferences = scenes().services().Find<Preferences>();
    // Without preferences there is no style to choose by, so the editor stays open.
    if (preferences == nullptr) {
        Log::Error("ME_Interface: no stored preferences to choose the menu by");
        return;
    }
    LoadMainMenuByStyle(scenes(), *preferences);
}

} // namespace facility
