#include "game/gameflow/NetworkedPlayer.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/net/NetworkObject.hpp"
#include "engine/services/render/Camera.hpp"
#include "game/facility/RoomSHOpt.hpp"

namespace facility {

namespace {

// A body that is not networked yet, or that this device owns as its player.
bool ControlledHere(const GameObject& body)
{
    const auto* networked = body.GetComponent<NetworkObject>();
    return networked == nullptr || !networked->IsSpawned() || networked->IsLocalPlayer();
}

} // namespace

const ComponentType& NetworkedPlayer::StaticType()
{
    static const ComponentType type =
        ComponentType::Define<NetworkedPlayer>("NetworkedPlayer").Method("updRooms", &NetworkedPlayer::updRooms);
    return type;
}

void NetworkedPlayer::Start()
{
    if (!ControlledHere(gameObject())) {
        return;
    }
    Invoke("updRooms", RoomSetUpDelay);
    if (Camera* camera = Camera::main(scenes())) {
        camera->farClipPlane = CameraFarClip;
    }
}

void NetworkedPlayer::updRooms()
{
    for (RoomSHOpt* volume : scenes().FindObjectsOfType<RoomSHOpt>()) {
        volume->waitforgeneration();
    }
}

} // namespace facility
