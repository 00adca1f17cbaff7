#pragma once

#include <filesystem>
#include <set>

#include "engine/services/gameservices/GameServicesBackend.hpp"

namespace facility {

// Desktop runs keep their own record: the player is always signed in, each unlocked id is kept as a line of
// "achievements.txt" in the data folder, and there are no cloud saved games. The achievements screen is the
// game's own page, shown through the handler the game sets.
class DesktopGameServicesBackend : public GameServicesBackend {
public:
    static constexpr const char* FileName = "achievements.txt";

    explicit DesktopGameServicesBackend(std::filesystem::path dataFolder);

    void SetAchievementsScreen(std::function<void()> show) { showScreen = std::move(show); }
    // The ids unlocked on this computer, sorted.
    [[nodiscard]] const std::set<std::string, std::less<>>& unlocked() const { return ids; }

    void Init(const std::string& clientConfiguration, std::function<void(bool signedIn)> done) override;
    void Unlock(const std::string& achievementId) override;
    void ShowAchievementsUI() override;
    [[nodiscard]] bool HasCloudSaves() const override { return false; }
    void FetchSavedGameNames(SavedGameNamesCallback done) override;
    void OpenSavedGame(const std::string& name, SavedGameStatusCallback done) override;
    void ReadSavedGame(const std::string& name, SavedGameBytesCallback done) override;
    void WriteSavedGame(const std::string& name, std::vector<std::uint8_t> bytes,
                        SavedGameStatusCallback done) override;

private:
    std::filesystem::path file;
    std::set<std::string, std::less<>> ids;
    std::function<void()> showScreen;
};

} // namespace facility
