/*
 * An in-memory game services platform whose answers are set up beforehand. The setters store saves
 * and errors, the service calls look them up, and the getters report what was asked. One mutex
 * guards all of this state. Each call with a callback works out its answer under the lock and
 * delivers it after unlocking, so the callback may call this object again without deadlocking.
 */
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
    // A second save under the same name replaces the first.
    saves[std::move(name)] = std::move(bytes);
}

void FakeGameServicesBackend::FailFetch(std::string error)
{
    std::lock_guard lock(mutex);
    // An empty error counts as no failure, so passing one makes the list succeed again.
    fetchError = std::move(error);
}

void FakeGameServicesBackend::FailOpen(std::string name, std::string error)
{
    std::lock_guard lock(mutex);
    // The failure stays in force for each later open of this name; no call here removes it.
    openErrors[std::move(name)] = std::move(error);
}

void FakeGameServicesBackend::FailRead(std::string name, std::string error)
{
    std::lock_guard lock(mutex);
    readErrors[std::move(name)] = std::move(error);
}

int FakeGameServicesBackend::InitCalls() const
{
    std::lock_guard lock(mutex);
    return initCalls;
}

std::string FakeGameServicesBackend::ClientConfiguration() const
{
    std::lock_guard lock(mutex);
    return configuration;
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

std::vector<std::uint8_t> FakeGameServicesBackend::CloudSave(const std::string& name) const
{
    std::lock_guard lock(mutex);
    const auto found = saves.find(name);
    // An unknown name and a save with no bytes both come back as an empty vector.
    return found == saves.end() ? std::vector<std::uint8_t>{} : found->second;
}

void FakeGameServicesBackend::Init(const std::string& clientConfiguration, std::function<void(bool signedIn)> done)
{
    bool succeeds = false;
    {
        std::lock_guard lock(mutex);
        ++initCalls;
        configuration = clientConfiguration;
        succeeds = signInSucceeds;
    }
    done(succeeds);
}

void FakeGameServicesBackend::Unlock(const std::string& achievementId)
{
    std::lock_guard lock(mutex);
    // Repeats are kept, so a test can tell whether an id was sent twice.
    unlocked.push_back(achievementId);
}

void FakeGameServicesBackend::ShowAchievementsUI()
{
    std::lock_guard lock(mutex);
    ++screensShown;
}

void FakeGameServicesBackend::FetchSavedGameNames(SavedGameNamesCallback done)
{
    // Begins as a successful empty list, which is the answer when there are no saves.
    Result<std::vector<std::string>> answer = std::vector<std::string>{};
    {
        std::lock_guard lock(mutex);
        if (!fetchError.empty()) {
            answer = Result<std::vector<std::string>>::Error(fetchError);
        } else {
            // The map is ordered, so the names come out sorted whatever order they were added in.
            for (const auto& [name, bytes] : saves) {
                answer->push_back(name);
            }
        }
    }
    done(std::move(answer));
}

void FakeGameServicesBackend::OpenSavedGame(const std::string& name, SavedGameStatusCallback done)
{
    // Opening succeeds even for a name with no save; only a scripted failure changes the answer.
    Status answer = Status::Ok();
    {
        std::lock_guard lock(mutex);
        if (const auto failed = openErrors.find(name); failed != openErrors.end()) {
            answer = Status::Error(failed->second);
        }
    }
    done(std::move(answer));
}

void FakeGameServicesBackend::ReadSavedGame(const std::string& name, SavedGameBytesCallback done)
{
    // The missing-save error is the default, and it stands unless one of the lookups below
    // replaces it.
    Result<std::vector<std::uint8_t>> bytes = Result<std::vector<std::uint8_t>>::Error("no saved game '" + name + "'");
    {
        std::lock_guard lock(mutex);
        // Checked first, so a scripted failure wins even when the save exists.
        if (const auto failed = readErrors.find(name); failed != readErrors.end()) {
            bytes = Result<std::vector<std::uint8_t>>::Error(failed->second);
        } else if (const auto found = saves.find(name); found != saves.end()) {
            bytes = found->second;
        }
    }
    done(std::move(bytes));
}

void FakeGameServicesBackend::WriteSavedGame(const std::string& name, std::vector<std::uint8_t> bytes,
                                             SavedGameStatusCallback done)
{
    {
        std::lock_guard lock(mutex);
        // Creates or overwrites the save, which later fetches and reads then see.
        saves[name] = std::move(bytes);
    }
    done(Status::Ok());
}

} // namespace facility
