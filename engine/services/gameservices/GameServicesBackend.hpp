#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Result.hpp"

namespace facility {

using SavedGameNamesCallback = std::function<void(Result<std::vector<std::string>>)>;
using SavedGameBytesCallback = std::function<void(Result<std::vector<std::uint8_t>>)>;

// A platform's achievements and cloud saved games. Calls return at once; callbacks may come later and on any
// thread. Saved games are only ever read: the game has no upload path.
class GameServicesBackend {
public:
    virtual ~GameServicesBackend() = default;

    virtual void Init(std::function<void(bool signedIn)> done) = 0;
    virtual void Unlock(const std::string& achievementId) = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void FetchSavedGameNames(SavedGameNamesCallback done) = 0;
    // Opens the named save, letting the platform resolve conflicts itself, and reads its bytes.
    virtual void ReadSavedGame(const std::string& name, SavedGameBytesCallback done) = 0;
};

} // namespace facility
