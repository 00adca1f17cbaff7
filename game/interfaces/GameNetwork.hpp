#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Result.hpp"
#include "engine/services/net/NetTypes.hpp"

namespace facility {

class Component;
class GameObject;

// The networking library as the game start uses it: every game is hosted, a single player's too, and a
// second device joins by address. The network module provides it through the engine's services.
class GameNetwork {
public:
    virtual ~GameNetwork() = default;

    // Listens on the configured port (a setting, 7777 unless changed).
    virtual Status StartHost() = 0;
    // `owner`: the component the failure report belongs to.
    virtual Status StartClient(Component& owner, const std::string& address, std::uint16_t port) = 0;
    // Host: a remote client finished joining, or left (after its body is gone). The host's own client is
    // never reported.
    // Each runs while `owner` exists.
    virtual void SetClientCallbacks(Component& owner, std::function<void(ClientId)> connected,
                                    std::function<void(ClientId)> disconnected) = 0;
    // Client: the host refused us, was unreachable or timed out.
    [[nodiscard]] virtual bool connectFailed() const = 0;
    // Host: why the game is not hosted (the port could not be opened, or the network failed later); empty while
    // it is hosted or before it was asked to be.
    [[nodiscard]] virtual std::string hostFailure() const = 0;
    // Host: the object becomes the player object of the client.
    virtual Status SpawnAsPlayerObject(GameObject& body, ClientId owner) = 0;
    [[nodiscard]] virtual int playerObjectCount() const = 0;
};

} // namespace facility
