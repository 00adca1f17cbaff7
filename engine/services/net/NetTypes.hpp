#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/Math.hpp"

namespace facility {

// Client ids: the host's own client is 0; remote clients are numbered from 1 in the order they connect.
using ClientId = std::uint64_t;
// Networked object ids are handed out by the host, from 1, and never reused within a session.
using NetObjectId = std::uint64_t;

inline constexpr ClientId kHostClientId = 0;

// Calls, spawns and handshakes travel reliably and in order; poses travel unreliably, newest wins.
enum class NetChannel : std::uint8_t { Reliable = 0, Unreliable = 1 };
inline constexpr std::size_t kNetChannelCount = 2;

struct NetPose {
    Vector3 position{0.0F, 0.0F, 0.0F};
    Quaternion rotation{1.0F, 0.0F, 0.0F, 0.0F};
};

// Bounds every message must keep; a peer that sends more is dropped message by message.
inline constexpr std::size_t kMaxNetMessageBytes = 16 * 1024;
inline constexpr std::size_t kMaxNetNameBytes = 128;
inline constexpr std::size_t kMaxNetStringBytes = 512;
inline constexpr std::size_t kMaxNetArguments = 16;
inline constexpr std::size_t kMaxNetSpawnStateBytes = 8 * 1024;

} // namespace facility
