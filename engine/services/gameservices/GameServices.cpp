#include "engine/services/gameservices/GameServices.hpp"

#include "engine/core/Log.hpp"

namespace facility {

namespace {
constexpr const char* kNotInitialised = "Game services are not initialised";
}

GameServices::GameServices(std::shared_ptr<GameServicesBackend> servicesBackend) : backend(std::move(servicesBackend))
{}

void GameServices::Init(std::function<void(bool)> onDone)
{
    if (initialised) {
        if (onDone) {
            onDone(true);
        }
        return;
    }
    if (onDone) {
        waitingForInit.push_back(std::move(onDone));
    }
    StartInit();
}

void GameServices::StartInit()
{
    if (initialising) {
        return;
    }
    initialising = true;
    // The queue outlives a late SDK callback only as long as someone holds it; a callback after the
    // wrapper is gone is dropped.
    backend->Init([weakQueue = std::weak_ptr<MainThreadQueue>(mainThread), this](bool signedIn) {
        if (const std::shared_ptr<MainThreadQueue> target = weakQueue.lock()) {
            target->Post("GameServices", "Init", [this, signedIn] {
                initialising = false;
                initialised = signedIn;
                Log::Info(signedIn ? "Game services initialised" : "Game services could not be initialised");
                for (const std::function<void(bool)>& done : std::exchange(waitingForInit, {})) {
                    done(signedIn);
                }
            });
        }
    });
}

void GameServices::Unlock(const std::string& achievementId)
{
    if (achievementId.empty() || !initialised || reported.contains(achievementId)) {
        return;
    }
    reported.insert(achievementId);
    backend->Unlock(achievementId);
}

void GameServices::ShowAchievementsUI()
{
    if (initialised) {
        backend->ShowAchievementsUI();
        return;
    }
    Init([this](bool signedIn) {
        if (signedIn) {
            backend->ShowAchievementsUI();
        }
    });
}

void GameServices::FetchSavedGameNames(SavedGameNamesCallback onDone)
{
    if (!initialised) {
        onDone(Result<std::vector<std::string>>::Error(kNotInitialised));
        return;
    }
    backend->FetchSavedGameNames(
        [weakQueue = std::weak_ptr<MainThreadQueue>(mainThread), done = std::move(onDone)](auto names) mutable {
            if (const std::shared_ptr<MainThreadQueue> target = weakQueue.lock()) {
                target->Post("GameServices", "FetchSavedGameNames",
                             [done = std::move(done), names = std::move(names)] { done(names); });
            }
        });
}

void GameServices::ReadSavedGame(const std::string& name, SavedGameBytesCallback onDone)
{
    if (!initialised) {
        onDone(Result<std::vector<std::uint8_t>>::Error(kNotInitialised));
        return;
    }
    backend->ReadSavedGame(
        name, [weakQueue = std::weak_ptr<MainThreadQueue>(mainThread), done = std::move(onDone)](auto bytes) mutable {
            if (const std::shared_ptr<MainThreadQueue> target = weakQueue.lock()) {
                target->Post("GameServices", "ReadSavedGame",
                             [done = std::move(done), bytes = std::move(bytes)] { done(bytes); });
            }
        });
}

} // namespace facility
