#pragma once

#include <map>
#include <mutex>

#include "engine/services/gameservices/GameServicesBackend.hpp"

namespace facility {

// Records what the game asked of the platform and serves scripted cloud saves and failures, for tests. Answers
// come at once, on the calling thread.
class FakeGameServicesBackend : public GameServicesBackend {
public:
    void SetSignInSucceeds(bool succeeds);
    void AddCloudSave(std::string name, std::vector<std::uint8_t> bytes);
    // Scripted failures: of the list, and of opening or reading one saved game.
    void FailFetch(std::string error);
    void FailOpen(std::string name, std::string error);
    void FailRead(std::string name, std::string error);

    [[nodiscard]] int InitCalls() const;
    [[nodiscard]] std::string ClientConfiguration() const;
    [[nodiscard]] std::vector<std::string> Unlocked() const;
    [[nodiscard]] int AchievementsScreensShown() const;
    // The bytes written to a cloud saved game, or none.
    [[nodiscard]] std::vector<std::uint8_t> CloudSave(const std::string& name) const;

    void Init(const std::string& clientConfiguration, std::function<void(bool signedIn)> done) override;
    void Unlock(const std::string& achievementId) override;
    void ShowAchievementsUI() override;
    void FetchSavedGameNames(SavedGameNamesCallback done) override;
    void OpenSavedGame(const std::string& name, SavedGameStatusCallback done) override;
    void ReadSavedGame(const std::string& name, SavedGameBytesCallback done) override;
    void WriteSavedGame(const std::string& name, std::vector<std::uint8_t> bytes,
                        SavedGameStatusCallback done) override;

private:
    mutable std::mutex mutex;
    bool signInSucceeds = true;
    int initCalls = 0;
    std::string configuration;
    int screensShown = 0;
    std::vector<std::string> unlocked;
    std::map<std::string, std::vector<std::uint8_t>> saves;
    std::string fetchError;
    std::map<std::string, std::string> openErrors;
    std::map<std::string, std::string> readErrors;
};

} // namespace facility
