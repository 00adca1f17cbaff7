#pragma once

#include <map>
#include <mutex>

#include "engine/services/gameservices/GameServicesBackend.hpp"

namespace facility {

// Records what the game asked of the platform and serves scripted cloud saves, for tests.
class FakeGameServicesBackend : public GameServicesBackend {
public:
    void SetSignInSucceeds(bool succeeds);
    void AddCloudSave(std::string name, std::vector<std::uint8_t> bytes);

    [[nodiscard]] int InitCalls() const;
    [[nodiscard]] std::vector<std::string> Unlocked() const;
    [[nodiscard]] int AchievementsScreensShown() const;

    void Init(std::function<void(bool signedIn)> done) override;
    void Unlock(const std::string& achievementId) override;
    void ShowAchievementsUI() override;
    void FetchSavedGameNames(SavedGameNamesCallback done) override;
    void ReadSavedGame(const std::string& name, SavedGameBytesCallback done) override;

private:
    mutable std::mutex mutex;
    bool signInSucceeds = true;
    int initCalls = 0;
    int screensShown = 0;
    std::vector<std::string> unlocked;
    std::map<std::string, std::vector<std::uint8_t>> saves;
};

} // namespace facility
