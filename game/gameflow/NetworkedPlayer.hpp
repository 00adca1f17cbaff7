#pragma once

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

class GameObject;

// The networked side of a player body. So far only what a body controlled on this device does when it starts:
// a second later it sets up the room culling of every active room volume, the main camera draws no further
// than the black fog lets anyone see, and the figure the other player sees of this body is hidden. The handling
// of the other player's copy comes with the two-player game.
class NetworkedPlayer final : public Behaviour {
    FACILITY_COMPONENT(NetworkedPlayer)

    static constexpr float RoomSetUpDelay = 1.0F;
    static constexpr float CameraFarClip = 22.5F;

    // The figure shown for this body on the other player's screen.
    Handle<GameObject> otherBody;

    void VisitFields(FieldVisitor& fields) override;

    // The room culling's set-up for every active room volume of the scene.
    void updRooms();

protected:
    void Start() override;
};

} // namespace facility
