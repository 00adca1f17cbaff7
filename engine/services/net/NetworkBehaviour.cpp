/*
 * Answers a behaviour's questions about role, ownership and identity by passing them to the
 * network module or to the nearest NetworkObject. Both are looked up anew on every call and
 * nothing is cached, so the answers follow the behaviour when its parents change. Where the lookup
 * finds nothing, a fixed default is returned instead.
 */
#include "engine/services/net/NetworkBehaviour.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/net/NetworkModule.hpp"
#include "engine/services/net/NetworkObject.hpp"

namespace facility {

bool NetworkBehaviour::IsServer() const
{
    const NetworkModule* network = module();
    return network != nullptr && network->IsServer();
}

bool NetworkBehaviour::IsHost() const
{
    const NetworkModule* network = module();
    return network != nullptr && network->IsHost();
}

bool NetworkBehaviour::IsClient() const
{
    const NetworkModule* network = module();
    return network != nullptr && network->IsClient();
}

bool NetworkBehaviour::IsOwner() const
{
    const NetworkObject* object = networkObject();
    return object != nullptr && object->IsOwner();
}

bool NetworkBehaviour::IsLocalPlayer() const
{
    const NetworkObject* object = networkObject();
    return object != nullptr && object->IsLocalPlayer();
}

bool NetworkBehaviour::IsSpawned() const
{
    const NetworkObject* object = networkObject();
    return object != nullptr && object->IsSpawned();
}

ClientId NetworkBehaviour::OwnerClientId() const
{
    const NetworkObject* object = networkObject();
    // Without a NetworkObject the host counts as owner, yet IsOwner answers false there, even on
    // the host.
    return object != nullptr ? object->OwnerClientId() : kHostClientId;
}

NetObjectId NetworkBehaviour::NetworkObjectId() const
{
    const NetworkObject* object = networkObject();
    // 0 can stand for "no object" because the host hands out ids from 1.
    return object != nullptr ? object->NetworkObjectId() : 0;
}

NetworkObject* NetworkBehaviour::networkObject() const { return gameObject().GetComponentInParent<NetworkObject>(); }

NetworkModule* NetworkBehaviour::module() const { return scenes().services().Find<NetworkModule>(); }

Status NetworkBehaviour::SendCall(NetCallTarget target, ClientId targetClient, std::string_view call,
                                  std::vector<NetValue> arguments)
{
    NetworkModule* network = module();
    // Only the missing module is handled here; whether the object is spawned is checked by the
    // module's own SendCall.
    if (network == nullptr) {
        Log::Warning("Call '" + std::string(call) + "' not sent: there is no network session");
        return Status::Error("no network session");
    }
    return network->SendCall(*this, target, targetClient, call, std::move(arguments));
}

} // namespace facility
