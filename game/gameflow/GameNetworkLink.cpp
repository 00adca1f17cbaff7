/*
 * Passes the game's network requests to the engine's NetworkModule and remembers two outcomes for
 * later questions: the message of a failed host start and a client's lost connection. StartHost
 * and StartClient each renew their own outcome, so an old failure does not colour a new attempt.
 */
#include "game/gameflow/GameNetworkLink.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/services/net/NetworkModule.hpp"
#include "engine/services/net/NetworkObject.hpp"

namespace facility {

Status GameNetworkLink::StartHost()
{
    Status hosting = network.StartHost(port);
    // A successful start clears the old message, and hostFailure then reports what the module
    // says.
    startFailure = hosting ? std::string() : hosting.message();
    return hosting;
}

std::string GameNetworkLink::hostFailure() const { return startFailure.empty() ? network.hostFailure() : startFailure; }

Status GameNetworkLink::StartClient(Component& owner, const std::string& address, std::uint16_t hostPort)
{
    // Reset before the connection starts, so a disconnect reported during StartClient is not wiped
    // out.
    failed = false;
    // On a client the disconnect report means the host was lost or never reached.
    network.AddClientDisconnectedCallback(owner, [this](ClientId /*self*/) { failed = true; });
    return network.StartClient(address, hostPort);
}

void GameNetworkLink::SetClientCallbacks(Component& owner, std::function<void(ClientId)> connected,
                                         std::function<void(ClientId)> disconnected)
{
    network.AddClientConnectedCallback(owner, std::move(connected));
    network.AddClientDisconnectedCallback(owner, std::move(disconnected));
}

Status GameNetworkLink::SpawnAsPlayerObject(GameObject& body, ClientId owner)
{
    NetworkObject* object = body.GetComponent<NetworkObject>();
    if (object == nullptr) {
        return Status::Error("'" + body.name() + "' carries no NetworkObject");
    }
    return object->SpawnAsPlayerObject(owner);
}

int GameNetworkLink::playerObjectCount() const
{
    int count = 0;
    for (const ClientId client : network.ConnectedClientIds()) {
        // With three connected clients, one of them still without a player object, the count is 2.
        count += network.PlayerObjectOf(client) != nullptr ? 1 : 0;
    }
    return count;
}

} // namespace facility
