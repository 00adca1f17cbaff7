#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

class ConsoleController;
class GameObject;
namespace ui {
class InputField;
class Text;
} // namespace ui

// The console panel of the pause menu: the scroll-back text above a line to type into. Submitting the line runs
// it; the line is emptied once it has run through, so a command that failed leaves it there to be mended. The
// pause menu shows and hides the panel's object; being shown puts the typing into the line at once.
class ConsoleView final : public Behaviour {
    FACILITY_COMPONENT(ConsoleView)

    Handle<GameObject> viewContainer;
    Handle<ui::Text> logTextArea;
    Handle<ui::InputField> inputField;

    ConsoleView();
    ~ConsoleView() override;

    void VisitFields(FieldVisitor& fields) override;

    // The view's own console, made with it.
    [[nodiscard]] ConsoleController& console();

    void runCommand();
    void updateLogStr(const std::optional<std::vector<std::string>>& newLog);
    void onLogChanged(const std::vector<std::string>& newLog);
    void setVisibility(bool visible);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::unique_ptr<ConsoleController> controller;
    int logListener = 0;
};

} // namespace facility
