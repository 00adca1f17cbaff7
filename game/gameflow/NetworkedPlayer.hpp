#pragma once

#include "engine/scene/Behaviour.hpp"

namespace facility {

// The networked side of a player body. So far only what a body controlled on this device does when it starts:
// a second later it sets up the room culling of every active room volume, and the main camera draws no further
// than the black fog lets anyone see. The handling of the other player's copy comes with the two-player game.
class NetworkedPlayer final : public Behaviour {
    FACILITY_COMPONENT(NetworkedPlayer)

    static constexpr float RoomSetUpDelay = 1.0F;
    static constexpr float CameraFarClip = 22.5F;

    // The room culling's set-up for every active room volume of the scene.
    void updRooms();

protected:
    void Start() override;
};

} // namespace facility
