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

    void Init(std::function<void(bool signedIn)> onDone = {});
    [[nodiscard]] bool IsInitialised() const { return initialised; }
    void Unlock(const std::string& achievementId);
    // Initialises first when needed, then shows the platform's screen.
    void ShowAchievementsUI();
    void FetchSavedGameNames(SavedGameNamesCallback onDone);
    void ReadSavedGame(const std::string& name, SavedGameBytesCallback onDone);
    void Drain() { mainThread->Drain(); }

private:
    void StartInit();

    std::shared_ptr<GameServicesBackend> backend;
    std::shared_ptr<MainThreadQueue> mainThread = std::make_shared<MainThreadQueue>();
    bool initialised = false;
    bool initialising = false;
    std::vector<std::function<void(bool)>> waitingForInit;
    std::set<std::string, std::less<>> reported;
};

} // namespace facility
