/*
 * Connects the panel's widgets to a console it owns. Submitted text goes to the console, whose log
 * changes come back through a listener and are written to the text area as one string. Start hooks
 * up both directions, and OnDestroy takes the log listener off again. Widgets that are not set are
 * skipped.
 */
#include "game/gameflow/ConsoleView.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/services/ui/InputField.hpp"
#include "engine/services/ui/Text.hpp"
#include "game/gameflow/ConsoleController.hpp"

namespace facility {

const ComponentType& ConsoleView::StaticType()
{
    static const ComponentType type =
        ComponentType::Define<ConsoleView>("ConsoleView").Method("runCommand", &ConsoleView::runCommand);
    return type;
}

ConsoleView::ConsoleView() = default;

ConsoleView::~ConsoleView() = default;

void ConsoleView::VisitFields(FieldVisitor& fields)
{
    fields.Field("viewContainer", viewContainer);
    fields.Field("logTextArea", logTextArea);
    fields.Field("inputField", inputField);
}

// Made on first use, so a call that arrives before Awake still gets the console.
ConsoleController& ConsoleView::console()
{
    if (controller == nullptr) {
        controller = std::make_unique<ConsoleController>(scenes());
    }
    return *controller;
}

void ConsoleView::Awake() { (void)console(); }

void ConsoleView::Start()
{
    // The callbacks hold a handle and test it, since the submit listener is not removed in
    // OnDestroy.
    const Handle<ConsoleView> self(this);
    logListener = console().AddLogChangedListener([self](const std::vector<std::string>& newLog) {
        if (self) {
            self->onLogChanged(newLog);
        }
    });
    // Shows what was logged before the listener existed.
    updateLogStr(console().log());
    if (ui::InputField* field = inputField.Get()) {
        field->onSubmit.AddListener([self](const std::string& /*typed*/) {
            if (self) {
                self->runCommand();
            }
        });
    }
}

void ConsoleView::OnEnable()
{
    setVisibility(true);
    if (ui::InputField* field = inputField.Get()) {
        field->ActivateInputField();
    }
}

void ConsoleView::OnDisable() { setVisibility(false); }

void ConsoleView::OnDestroy()
{
    // Zero means Start has not registered a listener.
    if (controller != nullptr && logListener != 0) {
        controller->RemoveLogChangedListener(logListener);
        logListener = 0;
    }
}

// An unknown command counts as handled, so it empties the field too.
void ConsoleView::runCommand()
{
    ui::InputField* field = inputField.Get();
    if (field == nullptr) {
        return;
    }
    // A failed command keeps its line in the field.
    if (console().runCommandString(field->text())) {
        field->SetText("");
    }
}

void ConsoleView::updateLogStr(const std::optional<std::vector<std::string>>& newLog)
{
    ui::Text* area = logTextArea.Get();
    if (area == nullptr) {
        return;
    }
    std::string joined;
    if (newLog) {
        for (const std::string& entry : *newLog) {
            // Addresses are compared, not text, so an entry equal to the first still gets its line
            // break: a, a becomes two lines.
            if (&entry != &newLog->front()) {
                joined += "\n";
            }
            joined += entry;
        }
    }
    area->text = joined;
}

void ConsoleView::onLogChanged(const std::vector<std::string>& newLog) { updateLogStr(newLog); }

void ConsoleView::setVisibility(bool visible)
{
    if (GameObject* panel = viewContainer.Get()) {
        panel->SetActive(visible);
    }
}

} // namespace facility
