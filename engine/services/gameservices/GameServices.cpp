/*
 * Stands between the game and a platform backend whose answers may come late or on another thread.
 * Init must succeed before unlocks and saved-game calls reach the backend. Answers from the
 * backend are posted to the main-thread queue, and the game's callbacks run when that queue is
 * drained. The flags and the waiting list are changed in the posted work, not on the backend's
 * thread.
 */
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
    // Already signed in: the callback runs at once, inside this call, and the backend is not asked
    // again.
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
    // Calls made while an attempt is running share it; their callbacks are already in the waiting
    // list.
    if (initialising) {
        return;
    }
    initialising = true;
    // The queue outlives a late SDK callback only as long as someone holds it; a callback after the
    // wrapper is gone is dropped.
    backend->Init(configuration, [weakQueue = std::weak_ptr<MainThreadQueue>(mainThread), this](bool signedIn) {
        if (const std::shared_ptr<MainThreadQueue> target = weakQueue.lock()) {
            target->Post("GameServices", "Init", [this, signedIn] {
                // Both flags are set before the callbacks run, so after a failed sign-in a
                // callback can call Init again and start a new attempt.
                initialising = false;
                initialised = signedIn;
                Log::Info(signedIn ? "Game services initialised" : "Game services could not be initialised");
                // The list is emptied before the loop, so a callback that calls Init adds to a
                // fresh list and not to the one being walked.
                for (const std::function<void(bool)>& done : std::exchange(waitingForInit, {})) {
                    done(signedIn);
                }
            });
        }
    });
}

void GameServices::Unlock(const std::string& achievementId)
{
    // An id refused because sign-in is not complete is not marked as reported, so a later call can
    // still send it.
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
    // The screen opens from the Init callback, once the queue is drained; if sign-in fails,
    // nothing is shown.
    Init([this](bool signedIn) {
        if (signedIn) {
            backend->ShowAchievementsUI();
        }
    });
}

// Shared by the four saved-game calls. The answer is moved into the posted work and from there
// into the callback, which is why the inner lambda is mutable.
template <typename Answer>
std::function<void(Answer)> GameServices::OnMainThread(const char* method, std::function<void(Answer)> onDone)
{
    return [weakQueue = std::weak_ptr<MainThreadQueue>(mainThread), method, done = std::move(onDone)](Answer answer) {
        if (const std::shared_ptr<MainThreadQueue> target = weakQueue.lock()) {
            target->Post("GameServices", method,
                         [done, answer = std::move(answer)]() mutable { done(std::move(answer)); });
        }
    };
}

void GameServices::FetchSavedGameNames(SavedGameNamesCallback onDone)
{
    // This refusal is given directly, before the call returns, without passing through the queue;
    // the other saved-game calls do the same.
    if (!initialised) {
        onDone(Result<std::vector<std::string>>::Error(kNotInitialised));
        return;
    }
    backend->FetchSavedGameNames(OnMainThread("FetchSavedGameNames", std::move(onDone)));
}

void GameServices::OpenSavedGame(const std::string& name, SavedGameStatusCallback onDone)
{
    if (!initialised) {
        onDone(Status::Error(kNotInitialised));
        return;
    }
    backend->OpenSavedGame(name, OnMainThread("OpenSavedGame", std::move(onDone)));
}

void GameServices::ReadSavedGame(const std::string& name, SavedGameBytesCallback onDone)
{
    if (!initialised) {
        onDone(Result<std::vector<std::uint8_t>>::Error(kNotInitialised));
        return;
    }
    backend->ReadSavedGame(name, OnMainThread("ReadSavedGame", std::move(onDone)));
}

void GameServices::WriteSavedGame(const std::string& name, std::vector<std::uint8_t> bytes,
                                  SavedGameStatusCallback onDone)
{
    if (!initialised) {
        onDone(Status::Error(kNotInitialised));
        return;
    }
    backend->WriteSavedGame(name, std::move(bytes), OnMainThread("WriteSavedGame", std::move(onDone)));
}

} // namespace facility
