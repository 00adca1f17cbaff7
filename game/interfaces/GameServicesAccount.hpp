#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace facility {

// The player's game-services account (`GPlayService`), one for the whole run once a menu scene made it, found
// by type. Its answers arrive on the main thread in a later frame; nothing waits for them.
class GameServicesAccount {
public:
    virtual ~GameServicesAccount() = default;

    // Unlocks the achievement with this account id; an empty id, or an account not yet initialised, does nothing.
    virtual void GetAchievement(const std::string& accountId) = 0;
    // Shows the account's achievements screen, or starts the account when it is not initialised yet.
    virtual void OpenAchievementMenu() = 0;
    // The names of the account's cloud saved games; none on a failure or before initialisation.
    virtual void GetAllSaveNames(std::function<void(std::vector<std::string> names)> done) = 0;
    // The bytes of the named cloud saved game; none on a failure or before initialisation.
    virtual void CloudToSave(const std::string& name, std::function<void(std::vector<std::uint8_t> bytes)> done) = 0;
};

} // namespace facility
