#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/core/Pcg32.hpp"
#include "engine/core/Result.hpp"
#include "engine/services/net/NetTransport.hpp"

namespace facility {

// How bad a simulated link is. Times are on the network's own clock, which only Advance moves.
struct LinkConditions {
    double latencySeconds = 0.0; // one way, for every datagram
    double jitterSeconds = 0.0;  // each datagram takes up to this much longer, drawn anew for each
    // The chance that one sending of a datagram is lost. An unreliable datagram is then gone; a reliable one is
    // sent again a round trip later, as often as it takes.
    float loss = 0.0F;
    // The chance that an unreliable datagram is held back by one more latency and jitter, so that later ones
    // overtake it. Reliable messages always arrive in the order they were sent.
    float reordering = 0.0F;
    int seed = 1; // the draws of the conditions come from a generator of their own
};

// An in-process stand-in for the network: transports made on one LoopbackNetwork reach each other by port and
// are safe to use from several threads. On a perfect link (the default) every message arrives at once and in
// order on both channels; SetConditions makes the link slow, lossy and out of order for a test, while
// connections and disconnections still arrive at once.
class LoopbackNetwork {
public:
    struct Endpoint;

    // For every datagram sent from now on, on every link of this network.
    void SetConditions(const LinkConditions& link);
    // Moves the network's clock on; datagrams that are due arrive at the next TakeEvents.
    void Advance(double seconds);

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
    // When a datagram sent now arrives, or nothing when it is lost.
    std::optional<double> DeliveryTime(Endpoint& remote, ClientId idOnRemote, NetChannel channel);
    [[nodiscard]] bool Draw(float chance);
    double DrawJitter();

    std::mutex mutex;
    LinkConditions conditions;
    Pcg32 draws{1};
    double now = 0.0;
    std::map<std::uint16_t, std::weak_ptr<Endpoint>> listeners;
    std::uint16_t nextFreePort = 49152;
};

struct LoopbackNetwork::Endpoint {
    struct Link {
        std::weak_ptr<Endpoint> remote;
        ClientId idOnRemote = 0;
    };
    struct InFlight {
        double due = 0.0;
        std::uint64_t order = 0; // sending order, for datagrams due at the same time
        TransportEvent event;
    };
    std::deque<TransportEvent> inbox;
    std::vector<InFlight> inFlight;
    // The arrival time of the last reliable message from each peer: later ones never arrive before it.
    std::map<ClientId, double> lastReliableDue;
    std::uint64_t nextOrder = 0;
    std::map<ClientId, Link> peers;
    ClientId nextPeerId = 1;
    std::uint16_t port = 0;
};

} // namespace facility
