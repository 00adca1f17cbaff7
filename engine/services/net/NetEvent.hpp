#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/services/net/NetTypes.hpp"
#include "engine/services/net/NetValue.hpp"

namespace facility {

// A networked object as both peers know it. The host keeps one per spawned object; a client learns them
// from spawn messages.
struct NetObjectRecord {
    NetObjectId objectId = 0;
    std::string templateName;
    ClientId ownerClientId = kHostClientId;
    bool isPlayerObject = false;
    NetPose pose;
    std::vector<std::uint8_t> spawnState;
};

// What a session hands to the main thread on Poll, in the order it happened.
struct ClientConnectedEvent { // host: a remote client finished its handshake
    ClientId clientId = 0;
};
struct ClientDisconnectedEvent { // host: sent after the leaving client's player object is despawned
    ClientId clientId = 0;
};
struct HostFailedEvent { // host: the transport itself failed; the session is offline, after the remote client left
    std::string reason;
};
struct ConnectedToHostEvent { // client: the host accepted us
    ClientId localClientId = 0;
};
struct ConnectFailedEvent { // client: refused, unreachable or timed out; the session is offline again
    std::string reason;
};
struct DisconnectedFromHostEvent {}; // client: after every spawned object is despawned
struct ObjectSpawnedEvent {          // client: instantiate the template at the top of the scene
    NetObjectRecord object;
};
struct ObjectDespawnedEvent { // client, and the host for a leaving client's player object
    NetObjectId objectId = 0;
};
struct CallReceivedEvent {
    NetObjectId objectId = 0;
    std::string callName;
    std::vector<NetValue> arguments;
    ClientId senderId = 0;
};
struct PoseReceivedEvent {
    NetObjectId objectId = 0;
    NetPose pose;
};

using NetEvent = std::variant<ClientConnectedEvent, ClientDisconnectedEvent, HostFailedEvent, ConnectedToHostEvent,
                              ConnectFailedEvent, DisconnectedFromHostEvent, ObjectSpawnedEvent, ObjectDespawnedEvent,
                              CallReceivedEvent, PoseReceivedEvent>;

} // namespace facility
