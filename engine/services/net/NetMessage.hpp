#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Result.hpp"
#include "engine/services/net/NetTypes.hpp"
#include "engine/services/net/NetValue.hpp"

namespace facility {

// What one peer says to another. The decoder checks only the shape and the bounds of a message; whether it
// may act (known object, known call, allowed sender) is the session's check.
inline constexpr std::uint32_t kNetProtocolVersion = 1;

struct HelloMessage {
    std::uint32_t protocolVersion = kNetProtocolVersion;
};

struct WelcomeMessage {
    ClientId clientId = 0;
};

struct RefusedMessage {};

struct SpawnMessage {
    NetObjectId objectId = 0;
    std::string templateName;
    ClientId ownerClientId = kHostClientId;
    bool isPlayerObject = false;
    NetPose pose;
    std::vector<std::uint8_t> spawnState;
};

struct DespawnMessage {
    NetObjectId objectId = 0;
};

// Server: a client asks the host. Everyone: the host tells every client. OneClient: the host tells one.
enum class NetCallTarget : std::uint8_t { Server = 0, Everyone = 1, OneClient = 2 };

struct CallMessage {
    NetObjectId objectId = 0;
    std::string callName;
    NetCallTarget target = NetCallTarget::Server;
    ClientId targetClientId = 0;
    std::vector<NetValue> arguments;
};

struct PoseMessage {
    NetObjectId objectId = 0;
    std::uint32_t sequence = 0;
    NetPose pose;
};

using NetMessage =
    std::variant<HelloMessage, WelcomeMessage, RefusedMessage, SpawnMessage, DespawnMessage, CallMessage, PoseMessage>;

std::vector<std::uint8_t> EncodeNetMessage(const NetMessage& message);
Result<NetMessage> DecodeNetMessage(std::span<const std::uint8_t> bytes);

} // namespace facility
