#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Result.hpp"

namespace facility {

using SavedGameNamesCallback = std::function<void(Result<std::vector<std::string>>)>;
using SavedGameBytesCallback = std::function<void(Result<std::vector<std::uint8_t>>)>;
using SavedGameStatusCallback = std::function<void(Status)>;

// A platform's achievements and cloud saved games. Calls return at once; callbacks may come later and on any
// thread. A cloud saved game is opened by name (the platform resolves conflicts itself), then read or written.
class GameServicesBackend {
public:
    virtual ~GameServicesBackend() = default;

    // `clientConfiguration` is the platform's client setting for this game, never built into the code.
    virtual void Init(const std::string& clientConfiguration, std::function<void(bool signedIn)> done) = 0;
    virtual void Unlock(const std::string& achievementId) = 0;
    virtual void ShowAchievementsUI() = 0;
    // The platform keeps cloud saved games for the player (the desktop account keeps none).
    [[nodiscard]] virtual bool HasCloudSaves() const { return true; }
    virtual void FetchSavedGameNames(SavedGameNamesCallback done) = 0;
    virtual void OpenSavedGame(const std::string& name, SavedGameStatusCallback done) = 0;
    // Reads the bytes of a saved game opened before.
    virtual void ReadSavedGame(const std::string& name, SavedGameBytesCallback done) = 0;
    virtual void WriteSavedGame(const std::string& name, std::vector<std::uint8_t> bytes,
                                SavedGameStatusCallback done) = 0;
};

} // namespace facility
