#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FileSteps.hpp"
#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "game/gameflow/LevelSaveable.hpp"
#include "game/gameflow/SaveGameCodec.hpp"
#include "game/interfaces/SavedGames.hpp"

namespace facility {

class GameObject;
class NTFAI_improved;

// The saved games of the game scene: it writes the level and the player into one record when saving is allowed,
// and rebuilds a level from a record: it clears the level, waits 3 s, re-creates every saved object from its
// template, pushes the saved values into the components that own them and hands over to the loading screen.
class SaveLoad final : public Behaviour, public SavedGames {
    FACILITY_COMPONENT(SaveLoad)

    static constexpr std::int32_t SaveVersion = CurrentSaveVersion;
    // Seconds of game time between the clearing of the level and its rebuilding.
    static constexpr float RestoreWait = 3.0F;

    std::string saveName;                      // the running game's saved-game file, with or without ".sav"
    Handle<GameObject> LoadingScreen;          // scene data: the loading screen's object
    Handle<GameObject> nvGoggles;              // scene data: the night-vision overlay
    bool canSave = true;                       // off during set pieces
    std::vector<SaveableLevelObject> ots_list; // working lists, refilled by every save
    std::vector<SaveableCellData> items;
    std::vector<NTF_save> ntfsAI;
    bool canMove173 = false; // during a restore, the VYR-173 entity's saved freedom, held until the doors stand

    void VisitFields(FieldVisitor& fields) override;

    void Start() override;

    // Saving
    bool Save() override;
    // Writes "saves/<name>.sav" in the persistent data folder through an atomic replacement; true only when the
    // file was written. Nothing is written while saving is not allowed, and a failed write keeps the old file.
    bool SaveGame(const std::string& name) override;
    // The record of the level as it stands, as SaveGame writes it (its working lists are refilled).
    [[nodiscard]] LevelSaveable CollectRecord();

    // Restoring
    // Reads and checks the file before anything changes: a missing or unreadable file returns false and
    // shows nothing. Otherwise shows the loading screen and starts LoadLevel.
    bool LoadGame(const std::string& name) override;
    bool Load();
    // Clears the level in the same frame and starts the restore routine.
    void LoadLevel(const LevelSaveable& record);
    // The clearing alone: every saved object, room and door goes (the forest's own door stays).
    void ClearLevel();
    Routine Co_WaitForSeconds(float seconds, LevelSaveable record);
    // Stages A to D of the restore at once, without the wait.
    void RestoreLevel(const LevelSaveable& record);

    // Map-editor templates
    // Writes every active level object and the first active grid's used cells to "templates/<name>.MT"; false,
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

    // The saved-game service
    [[nodiscard]] bool IsSaveAllowed() const override { return canSave; }
    [[nodiscard]] bool HeldCanMove173() const override { return canMove173; }
    void SetCanSave(bool allowed) override { canSave = allowed; }
    [[nodiscard]] std::string CurrentSaveName() const override { return saveName; }
    void SetSaveName(const std::string& name) override { saveName = name; }

    // Tests replace the operating-system steps of the file replacement to make one of them fail.
    void UseFileSteps(FileSteps& steps) { fileSteps = &steps; }

private:
    // The state of stage B that runs from one saved object to the next.
    struct SquadRestore {
        int counter = 0;
        Handle<NTFAI_improved> carrier;
        bool boxPending = false;
    };

    [[nodiscard]] std::optional<std::filesystem::path> DataFolder();
    void CollectSources(LevelSaveable& record);
    void CollectSquad(LevelSaveable& record);
    void CollectItems(LevelSaveable& record);

    void ResetScene();
    void RestoreObject(const SaveableLevelObject& saved, const LevelSaveable& record, SquadRestore& squad);
    void RestoreByTag(GameObject& object, const LevelSaveable& record, SquadRestore& squad);
    void RestoreRoomMachinery(GameObject& object, const LevelSaveable& record);
    void RestoreWorld(const LevelSaveable& record);
    void RestorePlayer(const LevelSaveable& record);
    void RestoreItems(const LevelSaveable& record);
    void RestoreHub(const LevelSaveable& record);

    FileSteps* fileSteps = &FileSteps::System();
};

} // namespace facility
