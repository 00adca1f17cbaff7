/*
 * Spawns an entity's network object once at its start, on the server only.
 */
#include "game/gameflow/NetworkedNPC.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/net/NetworkModule.hpp"
#include "engine/services/net/NetworkObject.hpp"

namespace facility {

const ComponentType& NetworkedNPC::StaticType()
{
    static const ComponentType type = ComponentType::Define<NetworkedNPC>("NetworkedNPC");
    return type;
}

void NetworkedNPC::Start()
{
    const NetworkModule* network = scenes().services().Find<NetworkModule>();
    auto* object = GetComponent<NetworkObject>();
    // Playing without a network module, being a client, lacking a NetworkObject and being spawned
    // already all end here silently. Only a failed spawn is logged, and the entity then simply
    // remains unspawned.
    if (network == nullptr || !network->IsServer() || object == nullptr || object->IsSpawned()) {
        return;
    }
    if (const Status spawned = object->Spawn(); !spawned) {
        Log::Warning("NetworkedNPC on '" + name() + "': " + spawned.message());
    }
}

} // namespace facility
