#pragma once

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace facility {

class ME_Grid;
namespace ui {
class InputField;
}

// The map editor's panel: what is typed into the template-name field becomes the grid's template name, and a
// button leaves for the menu the stored "mainMenuStyle" selects.
class ME_Interface final : public Behaviour {
    FACILITY_COMPONENT(ME_Interface)

    Handle<ME_Grid> grid;
    Handle<ui::InputField> nameField;

    void VisitFields(FieldVisitor& fields) override;

    void BackToMenu();

protected:
    void Start() override;
};

} // namespace facility
