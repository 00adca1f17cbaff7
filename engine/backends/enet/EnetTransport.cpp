/*
 * Opens an ENet host as listener or client, then hands it to a worker thread that alternates
 * between carrying out queued commands and polling for traffic. Public calls meet that thread only
 * through two vectors under one mutex, so they return without waiting for the network; Close is
 * the exception, since it joins the thread. The host and the two peer maps have no lock: the
 * opening thread fills them before the worker starts, and Stop touches them again only after the
 * join. Listen, Connect and Close must therefore not overlap one another.
 */
#include "engine/backends/enet/EnetTransport.hpp"

#include <enet/enet.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/Log.hpp"
#include "engine/core/Text.hpp"
#include "engine/services/net/RateLimitedWarnings.hpp"

namespace facility {
namespace {

// How long the transport thread waits for traffic before it looks at the send queue again.
constexpr enet_uint32 kServiceMilliseconds = 2;
// One remote client, and room for a second one to be told it is refused.
constexpr std::size_t kHostPeerSlots = 4;

// The static runs its initialiser once per process, even with several threads arriving together,
// and keeps the answer: after one failure each later call returns false without trying again.
bool InitialiseEnet()
{
    static const bool initialised = [] {
        if (enet_initialize() != 0) {
            return false;
        }
        // Tied to process exit rather than to a transport, because closing one transport must not
        // shut the library down under another.
        std::atexit(enet_deinitialize);
        return true;
    }();
    return initialised;
}

// Sends and disconnects share one queue so that their call order survives: a message queued before
// Disconnect reaches ENet before the disconnect does.
struct Command {
    enum class Kind { Send, Disconnect, DisconnectNow };
    Kind kind = Kind::Send;
    ClientId peer = 0;
    NetChannel channel = NetChannel::Reliable;
    std::vector<std::uint8_t> bytes;
};

} // namespace

struct EnetTransport::State {
    EnetTransportSettings settings;
    ENetHost* host = nullptr;
    bool listening = false;
    std::uint16_t port = 0;
    std::thread thread;
    std::atomic<bool> running{false};
    std::atomic<std::uint64_t> droppedDatagrams{0};

    // Guards outbox and inbox only.
    std::mutex mutex;
    std::vector<Command> outbox;
    std::vector<TransportEvent> inbox;

    // Owned by the transport thread while it runs.
    std::map<ClientId, ENetPeer*> peers;
    // The reverse of peers, needed because ENet events name a peer by pointer. Both maps must gain
    // and lose entries together.
    std::map<ENetPeer*, ClientId> ids;
    // Ids are not reused while the transport stays open. If client 1 leaves and another takes its
    // ENet slot, that one becomes 2, so a late Send to 1 finds nobody instead of reaching the
    // newcomer.
    ClientId nextPeerId = 1;
    RateLimitedWarnings datagramWarnings;
    // Set when the State is built, not when the transport opens, so the clock given to the
    // warnings keeps rising across a close and reopen.
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();

    // Needs host set, and the peer maps filled for a client, because the thread may use them at
    // once. The drop count restarts here rather than in Stop, so it can still be read after Close.
    void Start()
    {
        // ENet refuses packets above this size in both directions; a longer send fails in
        // RunCommands and is discarded there.
        host->maximumPacketSize = kMaxNetMessageBytes;
        droppedDatagrams = 0;
        running = true;
        thread = std::thread([this] { Run(); });
    }

    void Run()
    {
        while (running) {
            RunCommands();
            // After a failure the thread ends but host stays set, so Listen and Connect keep
            // refusing until Close has joined the thread and cleared up.
            if (!Service()) {
                return;
            }
            datagramWarnings.Flush(SecondsRunning());
        }
    }

    // False once the transport itself has failed.
    bool Service()
    {
        ENetEvent event;
        // This call also puts on the wire what RunCommands has just queued. It waits only when
        // nothing is ready, which bounds how long a new command normally sits in the outbox.
        int got = enet_host_service(host, &event, kServiceMilliseconds);
        while (got > 0) {
            Handle(event);
            // Takes events already gathered without touching the socket or waiting, so one batch
            // is emptied before the send queue gets its turn.
            got = enet_host_check_events(host, &event);
        }
        if (got == 0) {
            return true;
        }
        // The library reports one datagram it could not take (longer than its receive buffer, or one a send
        // to its sender failed on) as a failure of the whole call. The datagram is gone by then; only a socket
        // that no longer works is the end of the transport.
        if (!SocketWorks()) {
            Log::Error("The network transport failed; it stops");
            Push({TransportEvent::Kind::Failed, kHostClientId, NetChannel::Reliable, {}});
            return false;
        }
        ++droppedDatagrams;
        datagramWarnings.Warn("datagrams", "it could not be read",
                              "Dropped a datagram the network transport could not read", SecondsRunning());
        // A failure that comes back at once (a send that keeps failing) must not spin the thread.
        enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
        (void)enet_socket_wait(host->socket, &condition, kServiceMilliseconds);
        return true;
    }

    // The test is whether the socket can still be queried at all; the pending error it reports is
    // not looked at.
    [[nodiscard]] bool SocketWorks() const
    {
        int pendingError = 0;
        return enet_socket_get_option(host->socket, ENET_SOCKOPT_ERROR, &pendingError) == 0;
    }

    [[nodiscard]] double SecondsRunning() const
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }

    void RunCommands()
    {
        std::vector<Command> commands;
        {
            std::lock_guard lock(mutex);
            // Swapping keeps the lock short: callers can queue more while the ENet calls below run
            // unlocked.
            commands.swap(outbox);
        }
        for (Command& command : commands) {
            const auto found = peers.find(command.peer);
            if (found == peers.end()) {
                continue;
            }
            if (command.kind == Command::Kind::Disconnect) {
                // ENet delivers what is already queued for the peer first. The map entries stay
                // until its disconnect event reaches OnDisconnect, which reports it.
                enet_peer_disconnect_later(found->second, 0);
                continue;
            }
            if (command.kind == Command::Kind::DisconnectNow) {
                // ENet raises no local event for this call, so the entries are erased here and no
                // Disconnected event follows. The peer's slot is free for reuse at once, so a kept
                // pointer could come to mean another client.
                enet_peer_disconnect_now(found->second, 0);
                ids.erase(found->second);
                peers.erase(found);
                continue;
            }
            const bool reliable = command.channel == NetChannel::Reliable;
            ENetPacket* packet = enet_packet_create(command.bytes.data(), command.bytes.size(),
                                                    reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
            // ENet owns the packet only when the send succeeds; otherwise it must be destroyed
            // here. Sends fail, without a report to the caller, while a client is still connecting
            // and after a disconnect has begun.
            if (packet != nullptr &&
                enet_peer_send(found->second, static_cast<enet_uint8>(command.channel), packet) != 0) {
                enet_packet_destroy(packet);
            }
        }
    }

    void Handle(ENetEvent& event)
    {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            OnConnect(event.peer);
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            OnReceive(event.peer, event.channelID, event.packet);
            // A received packet belongs to the receiver. OnReceive copies the bytes, so nothing in
            // the inbox points into it.
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            OnDisconnect(event.peer);
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }

    void OnConnect(ENetPeer* peer)
    {
        ClientId id = kHostClientId;
        // Only a listener hands out ids. A client registered its single peer under kHostClientId
        // in Connect, before the thread started.
        if (listening) {
            id = nextPeerId++;
            peers[id] = peer;
            ids[peer] = id;
        }
        Push({TransportEvent::Kind::Connected, id, NetChannel::Reliable, {}});
    }

    void OnReceive(ENetPeer* peer, enet_uint8 channel, const ENetPacket* packet)
    {
        const auto id = ids.find(peer);
        // The channel number comes from the network, so it is checked before the cast to
        // NetChannel.
        if (id == ids.end() || channel >= kNetChannelCount) {
            return;
        }
        std::vector<std::uint8_t> bytes(packet->data, packet->data + packet->dataLength);
        Push({TransportEvent::Kind::Received, id->second, static_cast<NetChannel>(channel), std::move(bytes)});
    }

    // Also reached when a client's connection attempt times out, so Disconnected can arrive with
    // no Connected before it.
    void OnDisconnect(ENetPeer* peer)
    {
        const auto id = ids.find(peer);
        if (id == ids.end()) {
            return;
        }
        // Copied first, because erasing the entry invalidates the iterator.
        const ClientId gone = id->second;
        peers.erase(gone);
        ids.erase(id);
        Push({TransportEvent::Kind::Disconnected, gone, NetChannel::Reliable, {}});
    }

    void Push(TransportEvent event)
    {
        std::lock_guard lock(mutex);
        inbox.push_back(std::move(event));
    }

    // Returns the transport to its unopened state and can be called repeatedly, or when it was
    // never opened. Events not taken before this call are discarded.
    void Stop()
    {
        running = false;
        if (thread.joinable()) {
            // ENet hosts are not thread-safe, so everything below has to wait for the thread to
            // end.
            thread.join();
        }
        if (host != nullptr) {
            RunCommands();
            for (const auto& [id, peer] : peers) {
                enet_peer_disconnect_now(peer, 0);
            }
            enet_host_flush(host);
            enet_host_destroy(host);
            host = nullptr;
        }
        peers.clear();
        ids.clear();
        nextPeerId = 1;
        listening = false;
        port = 0;
        std::lock_guard lock(mutex);
        outbox.clear();
        inbox.clear();
    }
};

EnetTransport::EnetTransport(EnetTransportSettings settings) : state(std::make_unique<State>())
{
    state->settings = std::move(settings);
}

EnetTransport::~EnetTransport() { Close(); }

Status EnetTransport::Listen(std::uint16_t port)
{
    if (state->host != nullptr) {
        return Status::Error("the transport is already open");
    }
    if (!InitialiseEnet()) {
        return Status::Error("the network library could not start");
    }
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, state->settings.bindAddress.c_str()) != 0) {
        return Status::Error("'" + state->settings.bindAddress + "' is not an IPv4 address");
    }
    address.port = port;
    state->host = enet_host_create(&address, kHostPeerSlots, kNetChannelCount, 0, 0);
    if (state->host == nullptr) {
        return Status::Error("could not open UDP port " + std::to_string(port));
    }
    ENetAddress bound{};
    enet_socket_get_address(state->host->socket, &bound);
    // Read back from the socket because port 0 lets the system choose one.
    state->port = bound.port;
    state->listening = true;
    state->Start();
    return Status::Ok();
}

Status EnetTransport::Connect(const std::string& address, std::uint16_t port)
{
    if (state->host != nullptr) {
        return Status::Error("the transport is already open");
    }
    if (!InitialiseEnet()) {
        return Status::Error("the network library could not start");
    }
    ENetAddress target{};
    if (enet_address_set_host_ip(&target, address.c_str()) != 0) {
        return Status::Error("'" + EscapeForLog(address) + "' is not an IPv4 address");
    }
    target.port = port;
    // Bound at once to a free port, so LocalPort can say which before anything was sent.
    ENetAddress local{};
    local.host = ENET_HOST_ANY;
    local.port = 0;
    state->host = enet_host_create(&local, 1, kNetChannelCount, 0, 0);
    if (state->host == nullptr) {
        return Status::Error("could not open a UDP socket");
    }
    ENetAddress bound{};
    enet_socket_get_address(state->host->socket, &bound);
    state->port = bound.port;
    ENetPeer* peer = enet_host_connect(state->host, &target, kNetChannelCount, 0);
    if (peer == nullptr) {
        enet_host_destroy(state->host);
        state->host = nullptr;
        return Status::Error("could not start the connection");
    }
    // Registered before Start: the thread ignores messages and disconnects from a peer missing in
    // these maps.
    state->peers[kHostClientId] = peer;
    state->ids[peer] = kHostClientId;
    state->Start();
    return Status::Ok();
}

void EnetTransport::Send(ClientId peer, NetChannel channel, std::vector<std::uint8_t> bytes)
{
    std::lock_guard lock(state->mutex);
    state->outbox.push_back({Command::Kind::Send, peer, channel, std::move(bytes)});
}

void EnetTransport::Disconnect(ClientId peer)
{
    std::lock_guard lock(state->mutex);
    state->outbox.push_back({Command::Kind::Disconnect, peer, NetChannel::Reliable, {}});
}

void EnetTransport::DisconnectNow(ClientId peer)
{
    std::lock_guard lock(state->mutex);
    state->outbox.push_back({Command::Kind::DisconnectNow, peer, NetChannel::Reliable, {}});
}

void EnetTransport::Close() { state->Stop(); }

std::vector<TransportEvent> EnetTransport::TakeEvents()
{
    std::lock_guard lock(state->mutex);
    // Hands over the whole batch in arrival order and leaves an empty inbox.
    return std::exchange(state->inbox, {});
}

std::uint16_t EnetTransport::LocalPort() const { return state->port; }

std::uint64_t EnetTransport::DroppedDatagrams() const { return state->droppedDatagrams; }

} // namespace facility
