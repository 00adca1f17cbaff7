#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Result.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/services/net/NetMessage.hpp"
#include "engine/services/net/NetTypes.hpp"
#include "engine/services/net/NetValue.hpp"

namespace facility {

class BinaryReader;
class BinaryWriter;
class NetworkModule;
class NetworkObject;
class RemoteCalls;

// A behaviour of a networked object: it knows the session's role of this peer, hears when its object is spawned,
// can carry state to the peers' copies at spawn, and makes and answers remote calls by name. It belongs to the
// nearest NetworkObject on its object or above. Unspawned, it still works locally: the role questions reflect
// the session, and its remote calls are logged and not sent.
class NetworkBehaviour : public Behaviour {
public:
    [[nodiscard]] bool IsServer() const;
    [[nodiscard]] bool IsHost() const;
    [[nodiscard]] bool IsClient() const;
    // This peer owns the object; unspawned objects belong to the host.
    [[nodiscard]] bool IsOwner() const;
    // The object is the player object of this peer's own client.
    [[nodiscard]] bool IsLocalPlayer() const;
    [[nodiscard]] bool IsSpawned() const;
    [[nodiscard]] ClientId OwnerClientId() const;
    [[nodiscard]] NetObjectId NetworkObjectId() const;
    // The nearest NetworkObject on this object or above, or null.
    [[nodiscard]] NetworkObject* networkObject() const;

    // Remote calls on this behaviour's object, arguments of the kinds the call declares (bool, std::int32_t,
    // std::uint64_t, float, std::string, Vector3, Quaternion). Each arrives on the receiving peer on the main
    // thread in its next hand-over, with the sender's id. A call that may not be made here is logged and not sent.
    // To the host; the host calling it runs it on itself.
    template <typename... Args>
    Status CallServer(std::string_view call, const Args&... arguments)
    {
        return SendCall(NetCallTarget::Server, kHostClientId, call, {ToNetValue(arguments)...});
    }
    // Host only: to every client, its own included.
    template <typename... Args>
    Status CallEveryone(std::string_view call, const Args&... arguments)
    {
        return SendCall(NetCallTarget::Everyone, kHostClientId, call, {ToNetValue(arguments)...});
    }
    // Host only: to one client, which may be its own.
    template <typename... Args>
    Status CallClient(ClientId target, std::string_view call, const Args&... arguments)
    {
        return SendCall(NetCallTarget::OneClient, target, call, {ToNetValue(arguments)...});
    }

protected:
    // The calls this type answers; the same for every instance (see RemoteCalls).
    virtual void DeclareRemoteCalls(RemoteCalls& /*calls*/) {}
    // On the host at spawn: what the peers' copies of this behaviour read in ReadSpawnState.
    virtual void WriteSpawnState(BinaryWriter& /*state*/) {}
    // On a peer, after its copy was made and before OnNetworkSpawn: the bytes WriteSpawnState wrote.
    virtual void ReadSpawnState(BinaryReader& /*state*/) {}
    // When the object is spawned: on the host inside Spawn, on a peer right after its copy was made.
    virtual void OnNetworkSpawn() {}

private:
    friend class NetworkModule;

    static NetValue ToNetValue(bool value) { return value; }
    static NetValue ToNetValue(std::int32_t value) { return value; }
    static NetValue ToNetValue(std::uint64_t value) { return value; }
    static NetValue ToNetValue(float value) { return value; }
    static NetValue ToNetValue(std::string_view value) { return std::string(value); }
    static NetValue ToNetValue(const std::string& value) { return value; }
    static NetValue ToNetValue(const char* value) { return std::string(value); }
    static NetValue ToNetValue(const Vector3& value) { return value; }
    static NetValue ToNetValue(const Quaternion& value) { return value; }

    [[nodiscard]] NetworkModule* module() const;
    Status SendCall(NetCallTarget target, ClientId targetClient, std::string_view call,
                    std::vector<NetValue> arguments);
};

} // namespace facility
