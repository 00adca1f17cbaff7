#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Result.hpp"
#include "engine/services/net/NetTransport.hpp"

namespace facility {

// An in-process stand-in for the network: transports made on one LoopbackNetwork reach each other by port,
// deliver every message in order on both channels, and are safe to use from several threads.
class LoopbackNetwork {
public:
    struct Endpoint;

    std::shared_ptr<Endpoint> CreateEndpoint();
    Status Listen(const std::shared_ptr<Endpoint>& endpoint, std::uint16_t port);
    void Connect(const std::shared_ptr<Endpoint>& endpoint, std::uint16_t port);
    void Send(const std::shared_ptr<Endpoint>& endpoint, ClientId peer, NetChannel channel,
              std::vector<std::uint8_t> bytes);
    void Disconnect(const std::shared_ptr<Endpoint>& endpoint, ClientId peer);
    void DisconnectNow(const std::shared_ptr<Endpoint>& endpoint, ClientId peer);
    // The transport listening on the port fails as one whose socket broke would: its links end and it reports
    // Failed. For tests of what a session does then.
    void FailListener(std::uint16_t port);
    void Close(const std::shared_ptr<Endpoint>& endpoint);
    std::vector<TransportEvent> TakeEvents(const std::shared_ptr<Endpoint>& endpoint);
    std::uint16_t LocalPort(const std::shared_ptr<Endpoint>& endpoint);

private:
    void DisconnectLocked(Endpoint& endpoint, ClientId peer, bool notifySelf);

    std::mutex mutex;
    std::map<std::uint16_t, std::weak_ptr<Endpoint>> listeners;
    std::uint16_t nextFreePort = 49152;
};

struct LoopbackNetwork::Endpoint {
    struct Link {
        std::weak_ptr<Endpoint> remote;
        ClientId idOnRemote = 0;
    };
    std::deque<TransportEvent> inbox;
    std::map<ClientId, Link> peers;
    ClientId nextPeerId = 1;
    std::uint16_t port = 0;
};

} // namespace facility
