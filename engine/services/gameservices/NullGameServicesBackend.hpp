#pragma once

#include "engine/services/gameservices/GameServicesBackend.hpp"

namespace facility {

// Desktop and headless runs have no platform game services: initialising reports failure, and anything
// else is logged and answered "not initialised".
class NullGameServicesBackend : public GameServicesBackend {
public:
    void Init(const std::string& clientConfiguration, std::function<void(bool signedIn)> done) override;
    void Unlock(const std::string& achievementId) override;
    void ShowAchievementsUI() override;
    void FetchSavedGameNames(SavedGameNamesCallback done) override;
    void OpenSavedGame(const std::string& name, SavedGameStatusCallback done) override;
    void ReadSavedGame(const std::string& name, SavedGameBytesCallback done) override;
    void WriteSavedGame(const std::string& name, std::vector<std::uint8_t> bytes,
                        SavedGameStatusCallback done) override;
};

} // namespace facility
