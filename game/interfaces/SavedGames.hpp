#pragma once

#include <string>

namespace facility {

// The saved-game service of the game scene (`SaveLoad`) as the game start, the hub, the door placement and
// the player use it.
class SavedGames {
public:
    virtual ~SavedGames() = default;

    [[nodiscard]] virtual bool canSave() const = 0;
    // During a restore, the saved freedom of the VYR-173 entity to move, held until the doors stand.
    [[nodiscard]] virtual bool canMove173() const = 0;
    // Off during set pieces.
    virtual void SetCanSave(bool canSave) = 0;
    // The current saved game's name, with or without its ".sav".
    [[nodiscard]] virtual std::string saveName() const = 0;
    // True only when the save was written.
    virtual bool Save() = 0;
    virtual void SetSaveName(const std::string& saveName) = 0;
    // Starts the restore of a saved game; it calls VYRLoading::Load when every object is back.
    virtual void LoadGame(const std::string& saveName) = 0;
};

} // namespace facility
