/*
 * Declares the link between the GameNetwork interface and the engine's network module, with the
 * little state it keeps between calls.
 */
#pragma once

#include <string>

#include "game/interfaces/GameNetwork.hpp"

namespace facility {

class NetworkModule;

// The game start's network over the engine's network module. The app makes one beside the module and provides
// it: `engine.services().Provide<GameNetwork>(link)`.
class GameNetworkLink final : public GameNetwork {
public:
    static constexpr std::uint16_t DefaultHostPort = 7777;

    // The port given here is used for hosting only; a client passes the host's port to
    // StartClient.
    explicit GameNetworkLink(NetworkModule& module, std::uint16_t hostPort = DefaultHostPort)
        : network(module), port(hostPort)
    {}

    Status StartHost() override;
    Status StartClient(Component& owner, const std::string& address, std::uint16_t hostPort) override;
    void SetClientCallbacks(Component& owner, std::function<void(ClientId)> connected,
                            std::function<void(ClientId)> disconnected) override;
    [[nodiscard]] bool connectFailed() const override { return failed; }
    [[nodiscard]] std::string hostFailure() const override;
    Status SpawnAsPlayerObject(GameObject& body, ClientId owner) override;
    [[nodiscard]] int playerObjectCount() const override;

private:
    // Not owned: the module must outlive the link. The link must in turn outlive the disconnect
    // callback, which captures it.
    NetworkModule& network;
    std::uint16_t port;
    bool failed = false;
    // Empty before the first StartHost and after a successful one.
    std::string startFailure;
};

} // namespace facility
