#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Result.hpp"
#include "engine/services/net/NetTypes.hpp"

namespace facility {

// What a transport reports. On a host, peers are remote clients numbered from 1; on a client, the host is
// peer kHostClientId. A connection attempt that fails is reported as the host peer disconnecting. Failed: the
// transport itself can serve no more (not one bad datagram, which it drops and counts); nothing follows it.
struct TransportEvent {
    enum class Kind { Connected, Disconnected, Received, Failed };
    Kind kind = Kind::Received;
    ClientId peer = 0;
    NetChannel channel = NetChannel::Reliable;
    std::vector<std::uint8_t> bytes;
};

// Moves bytes between one host and its clients. Implementations may run their own thread; events are
// queued there and taken on the main thread.
class NetTransport {
public:
    virtual ~NetTransport() = default;

    // Port 0 picks a free port; LocalPort says which (on a client, the port its connection goes out from).
    virtual Status Listen(std::uint16_t port) = 0;
    virtual Status Connect(const std::string& address, std::uint16_t port) = 0;
    virtual void Send(ClientId peer, NetChannel channel, std::vector<std::uint8_t> bytes) = 0;
    // Ends one connection once what was sent to the peer before has gone out.
    virtual void Disconnect(ClientId peer) = 0;
    // Ends one connection at once, with nothing sent or waited for, so its place is free for another peer; no
    // event follows.
    virtual void DisconnectNow(ClientId peer) = 0;
    // Ends every connection and stops listening; no event follows.
    virtual void Close() = 0;
    virtual std::vector<TransportEvent> TakeEvents() = 0;
    [[nodiscard]] virtual std::uint16_t LocalPort() const = 0;
};

} // namespace facility
