#include "engine/services/net/LoopbackNetwork.hpp"

namespace facility {

std::shared_ptr<LoopbackNetwork::Endpoint> LoopbackNetwork::CreateEndpoint() { return std::make_shared<Endpoint>(); }

Status LoopbackNetwork::Listen(const std::shared_ptr<Endpoint>& endpoint, std::uint16_t port)
{
    std::lock_guard lock(mutex);
    if (port == 0) {
        while (listeners.contains(nextFreePort) && !listeners[nextFreePort].expired()) {
            ++nextFreePort;
        }
        port = nextFreePort++;
    }
    const auto existing = listeners.find(port);
    if (existing != listeners.end() && !existing->second.expired()) {
        return Status::Error("port " + std::to_string(port) + " is in use");
    }
    listeners[port] = endpoint;
    endpoint->port = port;
    return Status::Ok();
}

void LoopbackNetwork::Connect(const std::shared_ptr<Endpoint>& endpoint, std::uint16_t port)
{
    std::lock_guard lock(mutex);
    const auto found = listeners.find(port);
    const std::shared_ptr<Endpoint> host = found == listeners.end() ? nullptr : found->second.lock();
    if (!host) {
        endpoint->inbox.push_back({TransportEvent::Kind::Disconnected, kHostClientId, NetChannel::Reliable, {}});
        return;
    }
    const ClientId id = host->nextPeerId++;
    host->peers[id] = {endpoint, kHostClientId};
    endpoint->peers[kHostClientId] = {host, id};
    host->inbox.push_back({TransportEvent::Kind::Connected, id, NetChannel::Reliable, {}});
    endpoint->inbox.push_back({TransportEvent::Kind::Connected, kHostClientId, NetChannel::Reliable, {}});
}

void LoopbackNetwork::Send(const std::shared_ptr<Endpoint>& endpoint, ClientId peer, NetChannel channel,
                           std::vector<std::uint8_t> bytes)
{
    std::lock_guard lock(mutex);
    const auto link = endpoint->peers.find(peer);
    if (link == endpoint->peers.end()) {
        return;
    }
    if (const std::shared_ptr<Endpoint> remote = link->second.remote.lock()) {
        remote->inbox.push_back({TransportEvent::Kind::Received, link->second.idOnRemote, channel, std::move(bytes)});
    }
}

void LoopbackNetwork::Disconnect(const std::shared_ptr<Endpoint>& endpoint, ClientId peer)
{
    std::lock_guard lock(mutex);
    DisconnectLocked(*endpoint, peer, true);
}

void LoopbackNetwork::DisconnectNow(const std::shared_ptr<Endpoint>& endpoint, ClientId peer)
{
    std::lock_guard lock(mutex);
    DisconnectLocked(*endpoint, peer, false);
}

void LoopbackNetwork::FailListener(std::uint16_t port)
{
    std::lock_guard lock(mutex);
    const auto found = listeners.find(port);
    const std::shared_ptr<Endpoint> host = found == listeners.end() ? nullptr : found->second.lock();
    if (!host) {
        return;
    }
    while (!host->peers.empty()) {
        DisconnectLocked(*host, host->peers.begin()->first, false);
    }
    host->inbox.push_back({TransportEvent::Kind::Failed, kHostClientId, NetChannel::Reliable, {}});
}

void LoopbackNetwork::Close(const std::shared_ptr<Endpoint>& endpoint)
{
    std::lock_guard lock(mutex);
    while (!endpoint->peers.empty()) {
        DisconnectLocked(*endpoint, endpoint->peers.begin()->first, false);
    }
    endpoint->inbox.clear();
    if (endpoint->port != 0) {
        listeners.erase(endpoint->port);
        endpoint->port = 0;
    }
}

std::vector<TransportEvent> LoopbackNetwork::TakeEvents(const std::shared_ptr<Endpoint>& endpoint)
{
    std::lock_guard lock(mutex);
    std::vector<TransportEvent> events(std::make_move_iterator(endpoint->inbox.begin()),
                                       std::make_move_iterator(endpoint->inbox.end()));
    endpoint->inbox.clear();
    return events;
}

std::uint16_t LoopbackNetwork::LocalPort(const std::shared_ptr<Endpoint>& endpoint)
{
    std::lock_guard lock(mutex);
    return endpoint->port;
}

void LoopbackNetwork::DisconnectLocked(Endpoint& endpoint, ClientId peer, bool notifySelf)
{
    const auto link = endpoint.peers.find(peer);
    if (link == endpoint.peers.end()) {
        return;
    }
    if (const std::shared_ptr<Endpoint> remote = link->second.remote.lock()) {
        remote->peers.erase(link->second.idOnRemote);
        remote->inbox.push_back(
            {TransportEvent::Kind::Disconnected, link->second.idOnRemote, NetChannel::Reliable, {}});
    }
    endpoint.peers.erase(link);
    if (notifySelf) {
        endpoint.inbox.push_back({TransportEvent::Kind::Disconnected, peer, NetChannel::Reliable, {}});
    }
}

} // namespace facility
