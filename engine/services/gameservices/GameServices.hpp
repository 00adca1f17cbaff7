#pragma once

#include <memory>
#include <set>
#include <string>

#include "engine/core/MainThreadQueue.hpp"
#include "engine/services/gameservices/GameServicesBackend.hpp"

namespace facility {

// The game's side of the platform's achievements and cloud saves. Every callback runs on the main thread in
// Drain, called once a frame. Game code may report an unlock every frame: an id goes to the platform once
// per session, and not before the services are initialised (a report made earlier is simply made again by
// the next frame).
class GameServices {
public:
    explicit GameServices(std::shared_ptr<GameServicesBackend> backend);

    // The platform's client setting, handed to the platform when it is initialised.
    void Configure(std::string clientConfiguration) { configuration = std::move(clientConfiguration); }
    void Init(std::function<void(bool signedIn)> onDone = {});
    [[nodiscard]] bool IsInitialised() const { return initialised; }
    [[nodiscard]] bool HasCloudSaves() const { return backend->HasCloudSaves(); }
    void Unlock(const std::string& achievementId);
    // Initialises first when needed, then shows the platform's screen.
    void ShowAchievementsUI();
    void FetchSavedGameNames(SavedGameNamesCallback onDone);
    void OpenSavedGame(const std::string& name, SavedGameStatusCallback onDone);
    void ReadSavedGame(const std::string& name, SavedGameBytesCallback onDone);
    void WriteSavedGame(const std::string& name, std::vector<std::uint8_t> bytes, SavedGameStatusCallback onDone);
    void Drain() { mainThread->Drain(); }

private:
    void StartInit();
    // Wraps a callback so that its answer runs on the main thread, and not at all once this object is gone.
    template <typename Answer>
    std::function<void(Answer)> OnMainThread(const char* method, std::function<void(Answer)> onDone);

    std::shared_ptr<GameServicesBackend> backend;
    std::shared_ptr<MainThreadQueue> mainThread = std::make_shared<MainThreadQueue>();
    std::string configuration;
    bool initialised = false;
    bool initialising = false;
    std::vector<std::function<void(bool)>> waitingForInit;
    std::set<std::string, std::less<>> reported;
};

} // namespace facility
