#pragma once

#include <string>

namespace facility {

// The saved-game service of the game scene (`SaveLoad`) as the game start, the hub, the door placement, the
// player and scripted runs use it.
class SavedGames {
public:
    virtual ~SavedGames() = default;

    // `canSave`: off during set pieces.
    [[nodiscard]] virtual bool IsSaveAllowed() const = 0;
    virtual void SetCanSave(bool canSave) = 0;
    // `canMove173`: during a restore, the saved freedom of the VYR-173 entity to move, held until the doors stand.
    [[nodiscard]] virtual bool HeldCanMove173() const = 0;
    // `saveName`: the current saved game's name, with or without its ".sav".
    [[nodiscard]] virtual std::string CurrentSaveName() const = 0;
    virtual void SetSaveName(const std::string& saveName) = 0;
    // Saves under the current name; true only when the file was written.
    virtual bool Save() = 0;
    // Saves under the name (".sav" appended when missing); true only when the file was written.
    virtual bool SaveGame(const std::string& name) = 0;
    // Reads the saved game and starts its restore, which calls VYRLoading::Load when every object is back;
    // false, with nothing shown or changed, when the file is missing or unreadable.
    virtual bool LoadGame(const std::string& saveName) = 0;
};

} // namespace facility
