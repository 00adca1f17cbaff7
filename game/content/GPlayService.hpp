#pragma once

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "game/interfaces/GameServicesAccount.hpp"

namespace facility {

class ADGPlay;
class GameServices;

// The game-services object of the menu scenes. The first one starts the account and the ads and stays for the
// run; a later copy (every return to a menu) asks the ad handler for a new banner and removes itself.
class GPlayService final : public Behaviour, public GameServicesAccount {
    FACILITY_COMPONENT(GPlayService)

    // The ad handler in use.
    Handle<ADGPlay> ads;
    // Another game-services object already existed when this one started.
    bool found = false;
    bool showBanner = false;

    void VisitFields(FieldVisitor& fields) override;

    void GetAchievement(const std::string& accountId) override;
    void OpenAchievementMenu() override;
    void GetAllSaveNames(std::function<void(std::vector<std::string> names)> done) override;
    void CloudToSave(const std::string& name, std::function<void(std::vector<std::uint8_t> bytes)> done) override;
    // Writes a whole saved-game file to the account under `name`.
    void SaveToCloud(const std::string& name, std::vector<std::uint8_t> bytes);

protected:
    void Start() override;

private:
    // The account's SDK, once this scene's engine has one and it is initialised.
    [[nodiscard]] GameServices* Initialised() const;
    ADGPlay& FindOrCreateAdHandler();
    void StartAccount();
};

} // namespace facility
