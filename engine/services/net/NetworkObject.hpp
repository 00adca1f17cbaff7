#pragma once

#include <string>
#include <vector>

#include "engine/core/Result.hpp"
#include "engine/scene/Component.hpp"
#include "engine/services/net/NetTypes.hpp"

namespace facility {

class NetworkBehaviour;
class NetworkModule;

// Makes an object networked: the host spawns it on every peer, where a copy of the template of the same name
// (the object's name without "(Clone)") is made at the same world pose and given the spawn state its networked
// behaviours wrote. Only templates whose root carries one can be spawned. Parenting is not replicated. A
// spawned object the host destroys is despawned on every peer.
class NetworkObject final : public Component {
    FACILITY_COMPONENT(NetworkObject)

    [[nodiscard]] NetObjectId NetworkObjectId() const { return objectId; }
    // The host until the object is spawned as another client's player object.
    [[nodiscard]] ClientId OwnerClientId() const { return ownerClientId; }
    [[nodiscard]] bool IsSpawned() const { return spawned; }
    [[nodiscard]] bool IsPlayerObject() const { return isPlayerObject; }
    [[nodiscard]] bool IsOwner() const;
    [[nodiscard]] bool IsLocalPlayer() const;

    // Host only; elsewhere, or when already spawned, a logged no-op.
    Status Spawn();
    // Host only: the one player object of `clientId`, the host's own client being 0.
    Status SpawnAsPlayerObject(ClientId clientId);
    // Host only: removes the object from every peer and destroys it here.
    Status Despawn();

    // The networked behaviours that belong to this object: on it and below it, inactive ones included, up to
    // the next NetworkObject down, in hierarchy order.
    [[nodiscard]] std::vector<NetworkBehaviour*> Behaviours() const;
    // The template a peer copies: the object's name without "(Clone)".
    [[nodiscard]] std::string TemplateName() const;

private:
    friend class NetworkModule;

    [[nodiscard]] NetworkModule* module() const;

    NetObjectId objectId = 0;
    ClientId ownerClientId = kHostClientId;
    bool spawned = false;
    bool isPlayerObject = false;
};

} // namespace facility
