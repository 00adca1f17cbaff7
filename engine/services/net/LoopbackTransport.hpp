#pragma once

#include <memory>

#include "engine/services/net/LoopbackNetwork.hpp"
#include "engine/services/net/NetTransport.hpp"

namespace facility {

// The null network back-end: two sessions in one process talk through a shared LoopbackNetwork. The
// address is ignored; the port picks the host.
class LoopbackTransport : public NetTransport {
public:
    explicit LoopbackTransport(std::shared_ptr<LoopbackNetwork> sharedNetwork);
    ~LoopbackTransport() override;
    LoopbackTransport(const LoopbackTransport&) = delete;
    LoopbackTransport& operator=(const LoopbackTransport&) = delete;

    Status Listen(std::uint16_t port) override;
    Status Connect(const std::string& address, std::uint16_t port) override;
    void Send(ClientId peer, NetChannel channel, std::vector<std::uint8_t> bytes) override;
    void Disconnect(ClientId peer) override;
    void DisconnectNow(ClientId peer) override;
    void Close() override;
    std::vector<TransportEvent> TakeEvents() override;
    [[nodiscard]] std::uint16_t LocalPort() const override;

private:
    std::shared_ptr<LoopbackNetwork> network;
    std::shared_ptr<LoopbackNetwork::Endpoint> endpoint;
};

} // namespace facility
