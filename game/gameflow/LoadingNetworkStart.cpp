/*
 * Starts or joins a network game and keeps the clock right as players come and go. `Host` and
 * `Join` are the two ways in; on the host, `GiveBody` and `ClientLeft` then handle one client's
 * arrival and departure. The functions keep no state of their own and look the network up on each
 * call, since it may be absent. Both arrival and departure ask `PauseScreenShowing` before they
 * touch the time scale.
 */
#include "game/gameflow/LoadingNetworkStart.hpp"

#include <cstdint>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Services.hpp"
#include "game/content/ResourcesManager.hpp"
#include "game/interfaces/DeathScreen.hpp"
#include "game/interfaces/GameNetwork.hpp"
#include "game/interfaces/PauseScreen.hpp"
#include "game/interfaces/SharedDoor.hpp"

namespace facility::LoadingNetworkStart {

namespace {

constexpr double ConnectSeconds = 15.0;
constexpr std::string_view PlayerTemplate = "FPSController";

bool PauseScreenShowing(const SceneManager& scenes)
{
    for (const PauseScreen* screen : scenes.FindObjectsOfType<PauseScreen>(true)) {
        if (screen->isShowing()) {
            return true;
        }
    }
    for (const DeathScreen* screen : scenes.FindObjectsOfType<DeathScreen>(true)) {
        if (screen->isShowing()) {
            return true;
        }
    }
    return false;
}

} // namespace

void Host(Component& owner, std::function<void(ClientId)> connected, std::function<void(ClientId)> disconnected)
{
    GameNetwork* network = owner.scenes().services().Find<GameNetwork>();
    // Returning here is a normal start for the caller; the two callbacks are dropped, as no client
    // can arrive.
    if (network == nullptr) {
        Log::Info("VYRLoading: no network module, the game is hosted on this device alone");
        return;
    }
    if (const Status hosting = network->StartHost(); !hosting) {
        Log::Error("VYRLoading: the host did not start: " + hosting.message());
    }
    network->SetClientCallbacks(owner, std::move(connected), std::move(disconnected));
}

// The address is taken by value because the coroutine can outlive the caller's string.
Routine Join(Component& owner, std::string address, int port, std::function<void()> failed)
{
    SceneManager& scenes = owner.scenes();
    GameNetwork* network = scenes.services().Find<GameNetwork>();
    // The order matters: the range check guards the cast, where port 65536 would otherwise wrap to
    // 0, and `StartClient` runs only once both earlier tests have passed.
    if (network == nullptr || port < 0 || port > UINT16_MAX ||
        !network->StartClient(owner, address, static_cast<std::uint16_t>(port))) {
        failed();
        co_return;
    }
    // Unscaled time keeps the deadline moving while the time scale is 0. A join begun at 40 s
    // gives up at 55 s.
    const double giveUp = scenes.time().unscaledTime() + ConnectSeconds;
    const Handle<Component> self(owner);
    co_await WaitUntil([self, giveUp] {
        // The owner may be destroyed during the wait. This test comes first because the lines
        // below reach the scene through it.
        if (!self) {
            return true;
        }
        SceneManager& world = self->scenes();
        const GameNetwork* now = world.services().Find<GameNetwork>();
        return now == nullptr || now->connectFailed() || world.time().unscaledTime() >= giveUp;
    });
    // Looked up again because the network may have gone during the wait. Reaching the deadline
    // alone does not run `failed`.
    const GameNetwork* now = scenes.services().Find<GameNetwork>();
    if (now == nullptr || now->connectFailed()) {
        failed();
    }
}

void GiveBody(SceneManager& scenes, ClientId client)
{
    const ResourcesManager* registry = ResourcesManager::instance.Get();
    const GameObject* body = registry != nullptr ? registry->GetObject(PlayerTemplate) : nullptr;
    GameNetwork* network = scenes.services().Find<GameNetwork>();
    // Both are checked before anything is instantiated, so a missing template or network leaves no
    // stray body in the scene.
    if (body == nullptr || network == nullptr) {
        Log::Error("VYRLoading: no player body for client " + std::to_string(client));
        return;
    }
    GameObject& remote = scenes.Instantiate(*body);
    if (const Status spawned = network->SpawnAsPlayerObject(remote, client); !spawned) {
        Log::Error("VYRLoading: client " + std::to_string(client) + " got no body: " + spawned.message());
        return;
    }
    // The doors as they stand now: the spawner's open ones and every use since the level was built. The doors of
    // shared rooms come with their room.
    for (SharedDoor* door : scenes.FindObjectsOfType<SharedDoor>(true)) {
        if (!door->HasRelay()) {
            door->SendToAll();
        }
    }
    // Two players: the pause and death screens no longer stop time.
    if (PauseScreenShowing(scenes)) {
        scenes.time().SetTimeScale(1.0F);
    }
}

void ClientLeft(SceneManager& scenes)
{
    const GameNetwork* network = scenes.services().Find<GameNetwork>();
    // A count of one means only the host's own body is left. With two or more still counted, or no
    // screen showing, the time scale stays as it is.
    if (network != nullptr && network->playerObjectCount() <= 1 && PauseScreenShowing(scenes)) {
        scenes.time().SetTimeScale(0.0F);
    }
}

} // namespace facility::LoadingNetworkStart
