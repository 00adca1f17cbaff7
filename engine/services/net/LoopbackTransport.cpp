/*
 * Forwards each transport call to the shared network together with the one endpoint this object
 * owns.
 */
#include "engine/services/net/LoopbackTransport.hpp"

namespace facility {

// The endpoint is made through the member, as the parameter has been moved from by then; `network`
// must therefore stay declared before `endpoint`.
LoopbackTransport::LoopbackTransport(std::shared_ptr<LoopbackNetwork> sharedNetwork)
    : network(std::move(sharedNetwork)), endpoint(network->CreateEndpoint())
{}

// Ends the links so that peers get their Disconnected event, also when Close was never called.
LoopbackTransport::~LoopbackTransport() { network->Close(endpoint); }

Status LoopbackTransport::Listen(std::uint16_t port) { return network->Listen(endpoint, port); }

// Ok does not mean connected: the outcome comes as a Connected or Disconnected event from
// TakeEvents.
Status LoopbackTransport::Connect(const std::string& /*address*/, std::uint16_t port)
{
    network->Connect(endpoint, port);
    return Status::Ok();
}

void LoopbackTransport::Send(ClientId peer, NetChannel channel, std::vector<std::uint8_t> bytes)
{
    network->Send(endpoint, peer, channel, std::move(bytes));
}

void LoopbackTransport::Disconnect(ClientId peer) { network->Disconnect(endpoint, peer); }

void LoopbackTransport::DisconnectNow(ClientId peer) { network->DisconnectNow(endpoint, peer); }

void LoopbackTransport::Close() { network->Close(endpoint); }

std::vector<TransportEvent> LoopbackTransport::TakeEvents() { return network->TakeEvents(endpoint); }

std::uint16_t LoopbackTransport::LocalPort() const { return network->LocalPort(endpoint); }

} // namespace facility
