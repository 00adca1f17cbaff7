#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Result.hpp"
#include "engine/scene/FrameHooks.hpp"
#include "engine/services/net/NetEvent.hpp"
#include "engine/services/net/NetMessage.hpp"
#include "engine/services/net/NetSession.hpp"
#include "engine/services/net/NetTransport.hpp"
#include "engine/services/net/RateLimitedWarnings.hpp"
#include "engine/services/net/RemoteCalls.hpp"

namespace facility {

class Component;
class NetworkBehaviour;
class NetworkObject;
class SceneManager;

struct NetworkSettings {
    NetSessionSettings session;
    // How often the owner of a player object sends its pose; the remote copy moves toward each pose over as long.
    double poseSendInterval = 1.0 / 15.0;
};

// The game's networking: one session over a transport (ENet in the game, loopback in tests), turned into
// objects and calls. In its hand-over phase it takes what the session received and acts on it on the main
// thread: peers make copies of what the host spawns and destroy what it despawns, remote calls reach the
// behaviour that declares them (on inactive objects too), connection callbacks run, and player objects' poses
// go out and come in. The host's own client is never reported as connecting; a leaving client is reported after
// its player object was destroyed. Provides itself through the scene's services; destroy it before the engine.
//
//     NetworkModule network(engine.scenes(), std::make_unique<EnetTransport>());
//     engine.AddHooks(network);
class NetworkModule final : public FrameHooks {
public:
    using ClientCallback = std::function<void(ClientId)>;

    NetworkModule(SceneManager& scenes, std::unique_ptr<NetTransport> transport, NetworkSettings settings = {});
    ~NetworkModule() override;
    NetworkModule(const NetworkModule&) = delete;
    NetworkModule& operator=(const NetworkModule&) = delete;

    // The networked templates and their calls are read from the templates present when the session starts.
    Status StartHost(std::uint16_t port);
    Status StartClient(const std::string& address, std::uint16_t port);
    // Leaves the session: a client's copies are destroyed, the host's objects stay as unspawned objects.
    void Shutdown();

    [[nodiscard]] bool IsHost() const { return session.IsHost(); }
    [[nodiscard]] bool IsServer() const { return session.IsServer(); }
    [[nodiscard]] bool IsClient() const { return session.IsClient(); }
    [[nodiscard]] ClientId LocalClientId() const { return session.LocalClientId(); }
    [[nodiscard]] std::vector<ClientId> ConnectedClientIds() const { return session.ConnectedClientIds(); }
    [[nodiscard]] std::uint16_t LocalPort() const { return session.LocalPort(); }
    // Why hosting stopped after it had started (the transport failed); empty while it runs. Its objects stay as
    // unspawned objects, as after Shutdown.
    [[nodiscard]] const std::string& hostFailure() const { return hostFailed; }

    // Each runs while `owner` exists, inside the callback guard. On the host: a remote client finished joining,
    // or left. On a client: it was accepted (its own id), or it lost the host or could not reach it (its own id).
    void AddClientConnectedCallback(Component& owner, ClientCallback callback);
    void AddClientDisconnectedCallback(Component& owner, ClientCallback callback);

    [[nodiscard]] NetworkObject* FindObject(NetObjectId objectId) const;
    [[nodiscard]] NetworkObject* PlayerObjectOf(ClientId clientId) const;

    void HandOver() override;

private:
    friend class NetworkBehaviour;
    friend class NetworkObject;

    struct Listener {
        Handle<Component> owner;
        ClientCallback callback;
    };
    struct SpawnedObject {
        Handle<NetworkObject> object;
        // The remote copy of a player object walks from `from` to `to` as `progress` goes from 0 to 1.
        NetPose from;
        NetPose to;
        double progress = 1.0;
    };

    Status Spawn(NetworkObject& object, std::optional<ClientId> playerOwner);
    Status Despawn(NetworkObject& object);
    Status SendCall(NetworkBehaviour& sender, NetCallTarget target, ClientId targetClient, std::string_view call,
                    std::vector<NetValue> arguments);

    const RemoteCalls& CallsOf(NetworkBehaviour& behaviour);
    void LearnTemplates();
    // The spawn steps take the object's behaviours (NetworkObject::Behaviours), found once for all of them.
    void LearnCalls(std::span<NetworkBehaviour* const> behaviours);
    std::vector<std::uint8_t> CollectSpawnState(std::span<NetworkBehaviour* const> behaviours);
    void ApplySpawnState(const NetworkObject& object, std::span<NetworkBehaviour* const> behaviours,
                         const std::vector<std::uint8_t>& state);
    void NotifySpawned(std::span<NetworkBehaviour* const> behaviours);

    void ForgetDestroyedObjects();
    [[nodiscard]] bool MustWaitForDestroys(const NetEvent& event) const;
    void Dispatch(NetEvent& event);
    void OnHostFailed(const HostFailedEvent& failure);
    void OnObjectSpawned(const NetObjectRecord& record);
    void OnObjectDespawned(NetObjectId objectId);
    void OnCall(CallReceivedEvent& call);
    void DropCall(const CallReceivedEvent& call, std::string_view reason, const std::string& detail);
    void OnPose(const PoseReceivedEvent& pose);
    void Notify(std::vector<Listener>& listeners, std::string_view method, ClientId clientId);
    void MoveRemoteCopies(double deltaSeconds);
    void SendOwnPoses(double deltaSeconds);

    SceneManager& scenes;
    NetworkSettings settings;
    NetSession session;
    std::map<NetObjectId, SpawnedObject> spawned;
    std::unordered_map<std::type_index, RemoteCalls> callsByType;
    std::vector<Listener> connectedListeners;
    std::vector<Listener> disconnectedListeners;
    std::deque<NetEvent> backlog;
    // The id a client was given, kept for its disconnect callback after the session forgot it.
    ClientId joinedAs = kHostClientId;
    std::string hostFailed;
    RateLimitedWarnings dropWarnings;
    bool destroyedThisFrame = false;
    double lastRealTime = 0.0;
    double poseClock = 0.0;
    std::uint64_t removalsSeen = 0;
};

} // namespace facility
