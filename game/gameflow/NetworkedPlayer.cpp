#include "game/gameflow/NetworkedPlayer.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/render/Camera.hpp"
#include "game/facility/RoomSHOpt.hpp"
#include "game/interfaces/LocalPlayer.hpp"

namespace facility {

const ComponentType& NetworkedPlayer::StaticType()
{
    static const ComponentType type =
        ComponentType::Define<NetworkedPlayer>("NetworkedPlayer").Method("updRooms", &NetworkedPlayer::updRooms);
    return type;
}

void NetworkedPlayer::VisitFields(FieldVisitor& fields) { fields.Field("otherBody", otherBody); }

void NetworkedPlayer::Start()
{
    if (!IsLocalPlayer(gameObject())) {
        return;
    }
    if (GameObject* figure = otherBody.Get()) {
        figure->SetActive(false);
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
