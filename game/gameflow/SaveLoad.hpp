#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Behaviour.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "game/gameflow/LevelSaveable.hpp"

namespace facility {

// The saved-game service of a scene: it writes and reads saved games and the map editor's templates.
class SaveLoad final : public Behaviour {
    FACILITY_COMPONENT(SaveLoad)

    std::string saveName;
    // The working lists a save fills.
    std::vector<SaveableLevelObject> ots_list;
    std::vector<NTF_save> ntf;
    std::vector<SaveableCellData> items;

    void VisitFields(FieldVisitor& fields) override;

    // Map-editor templates.
    // Writes every active level object and the first active grid's used cells to the template file; false,
    // with the old file kept, when the write failed.
    bool SaveTemplate(std::string_view name);
    // Reads the template into the editor (edit set) or into the game; false, with nothing changed, when the
    // file is missing or unreadable.
    bool LoadTemplate(std::string_view name, bool edit);
    // Builds the template's layout for play.
    void LoadMT(const LevelSaveable& record);
    // Builds the layout inside the editor.
    void LoadAndEditMT(const LevelSaveable& record);
    [[nodiscard]] bool TemplateExists(std::string_view name) const;
};

} // namespace facility
