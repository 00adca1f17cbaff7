#pragma once

#include "engine/scene/Behaviour.hpp"

namespace facility {

// The marker of an entity shared with the other player: on the host the entity spawns itself on the network
// when it starts; the copies a client gets are spawned already and do nothing.
class NetworkedNPC final : public Behaviour {
    FACILITY_COMPONENT(NetworkedNPC)

protected:
    void Start() override;
};

} // namespace facility
