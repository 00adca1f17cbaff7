#include "engine/services/gameservices/FakeGameServicesBackend.hpp"

namespace facility {

void FakeGameServicesBackend::SetSignInSucceeds(bool succeeds)
{
    std::lock_guard lock(mutex);
    signInSucceeds = succeeds;
}

void FakeGameServicesBackend::AddCloudSave(std::string name, std::vector<std::uint8_t> bytes)
{
    std::lock_guard lock(mutex);
    saves[std::move(name)] = std::move(bytes);
}

int FakeGameServicesBackend::InitCalls() const
{
    std::lock_guard lock(mutex);
    return initCalls;
}

std::vector<std::string> FakeGameServicesBackend::Unlocked() const
{
    std::lock_guard lock(mutex);
    return unlocked;
}

int FakeGameServicesBackend::AchievementsScreensShown() const
{
    std::lock_guard lock(mutex);
    return screensShown;
}

void FakeGameServicesBackend::Init(std::function<void(bool signedIn)> done)
{
    bool succeeds = false;
    {
        std::lock_guard lock(mutex);
        ++initCalls;
        succeeds = signInSucceeds;
    }
    done(succeeds);
}

void FakeGameServicesBackend::Unlock(const std::string& achievementId)
{
    std::lock_guard lock(mutex);
    unlocked.push_back(achievementId);
}

void FakeGameServicesBackend::ShowAchievementsUI()
{
    std::lock_guard lock(mutex);
    ++screensShown;
}

void FakeGameServicesBackend::FetchSavedGameNames(SavedGameNamesCallback done)
{
    std::vector<std::string> names;
    {
        std::lock_guard lock(mutex);
        for (const auto& [name, bytes] : saves) {
            names.push_back(name);
        }
    }
    done(std::move(names));
}

void FakeGameServicesBackend::ReadSavedGame(const std::string& name, SavedGameBytesCallback done)
{
    Result<std::vector<std::uint8_t>> bytes = Result<std::vector<std::uint8_t>>::Error("no saved game '" + name + "'");
    {
        std::lock_guard lock(mutex);
        if (const auto found = saves.find(name); found != saves.end()) {
            bytes = found->second;
        }
    }
    done(std::move(bytes));
}

} // namespace facility
