#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Bounds.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Result.hpp"
#include "engine/services/net/NetEvent.hpp"
#include "engine/services/net/NetMessage.hpp"
#include "engine/services/net/NetRegistry.hpp"
#include "engine/services/net/NetTransport.hpp"
#include "engine/services/net/RateLimitedWarnings.hpp"

namespace facility {

struct NetSessionSettings {
    // How long a client waits for the host's welcome, and how long the host keeps a connected peer that has
    // not said hello.
    double connectTimeoutSeconds = 10.0;
    // The most networked objects a session holds. A level spawns a room placeholder on each of its 19 x 19 grid
    // cells at most, a door on each of the 684 borders between them at most and the two players; twice that is
    // more than any level holds. A host that spawns more is hostile, and a client leaves it.
    std::size_t maxObjects = 2048;
    // Where the poses a peer sends may lie: the level's grid of 19 x 19 cells of 20.5 units from the origin, the
    // areas beside it, and the spot out of play where the game parks an entity, -9999 on each axis. A pose or
    // spawn outside it is dropped.
    Bounds world = Bounds::FromMinMax(Vector3(-10240.0F), Vector3(10240.0F));
};

// One game's side of a host/client session over a transport. The host is also the local client 0 and is
// never reported as a connecting client; it accepts one remote client, the first peer to say hello, and refuses
// any other. Every message from a peer is checked (handshake done, known object, known call, argument kinds,
// allowed sender, a pose inside the world) before it becomes an event; a bad one is dropped with a warning, at
// most one whole line per reason a second. Main thread only: Poll, called once a frame, takes what the transport
// queued and returns the events in order.
class NetSession {
public:
    explicit NetSession(std::unique_ptr<NetTransport> ownTransport, NetSessionSettings sessionSettings = {});
    ~NetSession();
    NetSession(const NetSession&) = delete;
    NetSession& operator=(const NetSession&) = delete;

    [[nodiscard]] NetRegistry& Registry() { return registry; }

    Status StartHost(std::uint16_t port);
    // The address is typed by the player: a dotted IPv4 address. Poll reports ConnectedToHostEvent or
    // ConnectFailedEvent, the latter at the latest after the connect time-out.
    Status StartClient(const std::string& address, std::uint16_t port);
    void Shutdown();

    [[nodiscard]] bool IsHost() const { return mode == Mode::Host; }
    [[nodiscard]] bool IsServer() const { return mode == Mode::Host; }
    [[nodiscard]] bool IsClient() const { return mode == Mode::Host || mode == Mode::Client; }
    [[nodiscard]] bool IsConnecting() const { return mode == Mode::Connecting; }
    [[nodiscard]] ClientId LocalClientId() const { return localClientId; }
    [[nodiscard]] std::uint16_t LocalPort() const { return transport->LocalPort(); }
    // The host lists itself first; a client lists only itself.
    [[nodiscard]] std::vector<ClientId> ConnectedClientIds() const;

    // Host only: the object is replicated to the remote client now and to a later one when it joins.
    Result<NetObjectId> Spawn(const std::string& templateName, const NetPose& pose,
                              std::vector<std::uint8_t> spawnState = {});
    Result<NetObjectId> SpawnAsPlayerObject(ClientId owner, const std::string& templateName, const NetPose& pose,
                                            std::vector<std::uint8_t> spawnState = {});
    Status Despawn(NetObjectId objectId);
    [[nodiscard]] const NetObjectRecord* FindObject(NetObjectId objectId) const;
    [[nodiscard]] std::optional<NetObjectId> PlayerObjectOf(ClientId clientId) const;

    // A server call from the host runs locally; from a client it goes to the host, which sees the real sender.
    Status CallServer(NetObjectId objectId, std::string_view callName, std::vector<NetValue> arguments);
    // Host only: every client, the host's own included.
    Status CallEveryone(NetObjectId objectId, std::string_view callName, std::vector<NetValue> arguments);
    // Host only: one client, which may be the host's own.
    Status CallClient(ClientId target, NetObjectId objectId, std::string_view callName,
                      std::vector<NetValue> arguments);
    // The owner's pose of an object, unreliably to the other peer.
    Status SendPose(NetObjectId objectId, const NetPose& pose);

    std::vector<NetEvent> Poll(double realDeltaSeconds);

private:
    enum class Mode { Offline, Host, Connecting, Client };
    // A peer that connected to the host and has not said hello yet.
    struct GreetingPeer {
        ClientId id = 0;
        double waitedSeconds = 0.0;
    };

    void Reset();
    void HandleTransportEvent(TransportEvent& event);
    void OnPeerConnected(ClientId peer);
    void OnPeerDisconnected(ClientId peer);
    void OnHostLost(LogLevel level, const std::string& reason);
    void OnTransportFailed();
    void FailConnecting(const std::string& reason);
    void Refuse(ClientId peer, const std::string& reason);
    void CutSilentPeer(ClientId peer, const std::string& reason);
    void WaitForGreetings(double realDeltaSeconds);
    void HandleFromClient(ClientId peer, NetMessage& message);
    void HandleFromHost(NetMessage& message);
    void HandleHello(ClientId peer, const HelloMessage& hello);
    void HandleSpawn(SpawnMessage& spawn);
    void HandleCall(ClientId sender, CallMessage& call);
    void HandlePose(ClientId sender, const PoseMessage& pose);
    // `reason`: the fixed kind of the problem; `detail`, when given, is logged in its place and may hold
    // escaped outside text.
    void Drop(ClientId sender, std::string_view reason, const std::string& detail = {});

    Result<NetObjectId> SpawnObject(ClientId owner, bool isPlayerObject, const std::string& templateName,
                                    const NetPose& pose, std::vector<std::uint8_t> spawnState);
    Status CheckOutgoingCall(NetObjectId objectId, std::string_view callName, NetCallDirection direction,
                             const std::vector<NetValue>& arguments) const;
    [[nodiscard]] bool HasWelcomedClient(ClientId id) const;
    [[nodiscard]] bool IsGreeting(ClientId id) const;
    [[nodiscard]] bool IsInWorld(const NetPose& pose) const;
    void SendToRemote(NetChannel channel, const NetMessage& message);
    void SendTo(ClientId peer, NetChannel channel, const NetMessage& message);
    void SendSpawn(ClientId peer, const NetObjectRecord& object);

    std::unique_ptr<NetTransport> transport;
    NetSessionSettings settings;
    NetRegistry registry;
    Mode mode = Mode::Offline;
    ClientId localClientId = kHostClientId;
    std::string hostAddress;
    double connectElapsed = 0.0;
    double clock = 0.0;
    // The remote client, once it said hello.
    std::optional<ClientId> remote;
    std::vector<GreetingPeer> greeting;
    std::set<ClientId> refusedPeers;
    std::map<NetObjectId, NetObjectRecord> objects;
    NetObjectId nextObjectId = 1;
    std::map<NetObjectId, std::uint32_t> sentPoseSequence;
    std::map<NetObjectId, std::uint32_t> receivedPoseSequence;
    std::vector<NetEvent> events;
    RateLimitedWarnings dropWarnings;
};

} // namespace facility
