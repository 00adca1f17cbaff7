#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/services/net/NetTransport.hpp"

namespace facility {

struct EnetTransportSettings {
    // The interface a host listens on; tests keep it to 127.0.0.1.
    std::string bindAddress = "0.0.0.0";
};

// The network over ENet (IPv4, UDP): channel 0 reliable and ordered, channel 1 unreliable and sequenced.
// ENet is driven by one transport thread; sends are queued for it and events queued from it. A datagram it cannot
// read is dropped and counted, and the thread serves on; only a socket that stops working ends it, reported as
// Failed.
class EnetTransport : public NetTransport {
public:
    explicit EnetTransport(EnetTransportSettings settings = {});
    ~EnetTransport() override;
    EnetTransport(const EnetTransport&) = delete;
    EnetTransport& operator=(const EnetTransport&) = delete;

    Status Listen(std::uint16_t port) override;
    Status Connect(const std::string& address, std::uint16_t port) override;
    void Send(ClientId peer, NetChannel channel, std::vector<std::uint8_t> bytes) override;
    void Disconnect(ClientId peer) override;
    void DisconnectNow(ClientId peer) override;
    void Close() override;
    std::vector<TransportEvent> TakeEvents() override;
    [[nodiscard]] std::uint16_t LocalPort() const override;
    // Datagrams dropped since the transport opened because they could not be read.
    [[nodiscard]] std::uint64_t DroppedDatagrams() const;

private:
    struct State;
    std::unique_ptr<State> state;
};

} // namespace facility
