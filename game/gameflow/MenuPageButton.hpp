#pragma once

#include <string>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

class GameObject;

// A button that opens one numbered page: of the main menu (`GameStart.WindowButton`) or of the settings panel
// (`Settings.WindowActive`), whichever `target` holds; or, with `language` set, a language of the panel's
// language page (`Settings.ChangeLanguage`). The scene binds its click to `Press`.
class MenuPageButton final : public Behaviour {
    FACILITY_COMPONENT(MenuPageButton)

    Handle<GameObject> target;
    int page = 0;
    std::string language;

    void VisitFields(FieldVisitor& fields) override;

    void Press();
};

} // namespace facility
