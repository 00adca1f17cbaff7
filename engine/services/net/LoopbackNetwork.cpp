/*
 * Passes events between endpoints of one process, with a single mutex over the endpoints, the
 * clock and the random draws. Send asks DeliveryTime when a datagram arrives and puts it into the
 * remote's inbox or its inFlight list; TakeEvents later moves what is due to the inbox and hands
 * the inbox over. Connects, disconnects and failures skip inFlight and go straight to the inbox.
 * Endpoints belong to their callers: listeners and links hold weak pointers, which are locked
 * before each use.
 */
#include "engine/services/net/LoopbackNetwork.hpp"

#include <algorithm>

namespace facility {

namespace {

// A reliable message is sent again at most this often; past that it goes through, so that no setting can make
// a send run for ever.
constexpr int maximumResends = 100;

// Sending order breaks ties because std::sort does not keep equal elements in place: two datagrams
// due at 0.15 with orders 4 and 5 must arrive as 4, then 5.
bool ArrivesBefore(const LoopbackNetwork::Endpoint::InFlight& a, const LoopbackNetwork::Endpoint::InFlight& b)
{
    return a.due < b.due || (a.due == b.due && a.order < b.order);
}

// Hands the in-flight datagrams of one link to the inbox in arrival order (`deliver`), or drops them.
void EndInFlight(LoopbackNetwork::Endpoint& endpoint, ClientId peer, bool deliver)
{
    auto& flying = endpoint.inFlight;
    std::sort(flying.begin(), flying.end(), ArrivesBefore);
    for (auto& datagram : flying) {
        if (deliver && datagram.event.peer == peer) {
            endpoint.inbox.push_back(std::move(datagram.event));
        }
    }
    // The peer id is a plain integer, so it can still be compared after the event was moved from
    // above.
    std::erase_if(flying, [peer](const auto& datagram) { return datagram.event.peer == peer; });
    endpoint.lastReliableDue.erase(peer);
}

} // namespace

void LoopbackNetwork::SetConditions(const LinkConditions& link)
{
    std::lock_guard lock(mutex);
    conditions = link;
    // Seeding again restarts the draws, so the same seed and the same sends give the same losses
    // and delays. Datagrams already in flight keep their due times.
    draws.InitState(link.seed);
}

void LoopbackNetwork::Advance(double seconds)
{
    std::lock_guard lock(mutex);
    // Negative steps count as zero: the clock never runs back.
    now += std::max(0.0, seconds);
}

// Needs no lock, as the network keeps no record of the endpoint until it listens or connects.
std::shared_ptr<LoopbackNetwork::Endpoint> LoopbackNetwork::CreateEndpoint() { return std::make_shared<Endpoint>(); }

// Port 0 asks for a free port: the first such call tries 49152, the next one starts at 49153. A
// port whose endpoint has been destroyed counts as free, since its weak pointer has expired.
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

// Without a live listener the caller learns of it from a Disconnected event in its own inbox.
// Otherwise each side stores the id the other knows it by: the host's first client is peer 1
// there, and the client's link to kHostClientId has idOnRemote 1.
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
    const std::shared_ptr<Endpoint> remote = link->second.remote.lock();
    if (!remote) {
        return;
    }
    // The receiver must see the sender under its own id for it, not under the id the sender uses
    // for the receiver.
    const ClientId from = link->second.idOnRemote;
    const std::optional<double> due = DeliveryTime(*remote, from, channel);
    if (!due) {
        return;
    }
    TransportEvent event{TransportEvent::Kind::Received, from, channel, std::move(bytes)};
    // The shortcut is open only while nothing is in flight. Otherwise this datagram could overtake
    // one that is due but not yet collected by TakeEvents.
    if (*due <= now && remote->inFlight.empty()) {
        remote->inbox.push_back(std::move(event));
        return;
    }
    remote->inFlight.push_back({*due, remote->nextOrder++, std::move(event)});
}

// With latency 0.05 and no jitter, an unreliable datagram takes 0.05, or 0.1 when held back; a
// reliable one that is lost once takes 0.05 + 0.1 = 0.15.
std::optional<double> LoopbackNetwork::DeliveryTime(Endpoint& remote, ClientId idOnRemote, NetChannel channel)
{
    double delay = conditions.latencySeconds + DrawJitter();
    if (channel == NetChannel::Unreliable) {
        if (Draw(conditions.loss)) {
            return std::nullopt;
        }
        if (Draw(conditions.reordering)) {
            delay += conditions.latencySeconds + DrawJitter();
        }
        return now + delay;
    }
    for (int resend = 0; resend < maximumResends && Draw(conditions.loss); ++resend) {
        delay += 2.0 * conditions.latencySeconds + DrawJitter();
    }
    double& last = remote.lastReliableDue[idOnRemote];
    // A message never gets an earlier time than the one before it from the same peer. If the first
    // is due at 0.15 after a resend and the second would be due at 0.05, both are due at 0.15 and
    // their order decides.
    last = std::max(now + delay, last);
    return last;
}

// A chance of zero uses up no draw, so turning a condition on or off shifts the numbers the others
// get from the same seed.
bool LoopbackNetwork::Draw(float chance) { return chance > 0.0F && Pcg32::UnitFloat(draws.Next()) < chance; }

double LoopbackNetwork::DrawJitter()
{
    return conditions.jitterSeconds > 0.0 ? conditions.jitterSeconds * Pcg32::UnitFloat(draws.Next()) : 0.0;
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
        // Each call erases the peer it is given, which ends the loop. The iterator is fetched anew
        // because the old one is gone.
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
    endpoint->inFlight.clear();
    if (endpoint->port != 0) {
        listeners.erase(endpoint->port);
        // Makes a second Close harmless: with the port still set, it could remove a listener that
        // has since taken the same port.
        endpoint->port = 0;
    }
}

std::vector<TransportEvent> LoopbackNetwork::TakeEvents(const std::shared_ptr<Endpoint>& endpoint)
{
    std::lock_guard lock(mutex);
    auto& flying = endpoint->inFlight;
    std::sort(flying.begin(), flying.end(), ArrivesBefore);
    // After the sort the due datagrams form the front of the list, so the first one still in the
    // future marks the end of what arrives now.
    const auto arrived = std::find_if(flying.begin(), flying.end(), [this](const auto& d) { return d.due > now; });
    for (auto it = flying.begin(); it != arrived; ++it) {
        endpoint->inbox.push_back(std::move(it->event));
    }
    flying.erase(flying.begin(), arrived);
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

// The caller must hold the mutex, which cannot be locked twice by one thread. `notifySelf` also
// decides whether datagrams still on their way to the remote are delivered or dropped; those on
// their way to this endpoint are dropped either way.
void LoopbackNetwork::DisconnectLocked(Endpoint& endpoint, ClientId peer, bool notifySelf)
{
    const auto link = endpoint.peers.find(peer);
    if (link == endpoint.peers.end()) {
        return;
    }
    // What is still on its way to the remote arrives before the end of the link when it ends in good order.
    if (const std::shared_ptr<Endpoint> remote = link->second.remote.lock()) {
        EndInFlight(*remote, link->second.idOnRemote, notifySelf);
        remote->peers.erase(link->second.idOnRemote);
        remote->inbox.push_back(
            {TransportEvent::Kind::Disconnected, link->second.idOnRemote, NetChannel::Reliable, {}});
    }
    EndInFlight(endpoint, peer, false);
    endpoint.peers.erase(link);
    if (notifySelf) {
        endpoint.inbox.push_back({TransportEvent::Kind::Disconnected, peer, NetChannel::Reliable, {}});
    }
}

} // namespace facility
