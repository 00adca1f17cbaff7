#pragma once

#include <string>

namespace facility {

// The saved-game service of the game scene (`SaveLoad`) as the game start, the hub and the room entry volumes
// use it.
class SavedGames {
public:
    virtual ~SavedGames() = default;

    [[nodiscard]] virtual bool canSave() const = 0;
    virtual void SetCanSave(bool allowed) = 0;
    // True only when the save was written.
    virtual bool Save() = 0;
    virtual void SetSaveName(const std::string& saveName) = 0;
    // Starts the restore of a saved game; it calls VYRLoading::Load when every object is back.
    virtual void LoadGame(const std::string& saveName) = 0;
};

} // namespace facility
