/*
 * Decides at Start what a player body is on this peer and sets it up to match. A body that is not
 * the local player's is stripped down to a figure, animated by a repeating updateAnimations from
 * the change in its position. The local body gets its view settings and a delayed updRooms, and if
 * a client other than the host owns it, it first goes through JoinHost. StandAboveHost serves both
 * that first join and the later ReturnToHost, which also wakes the room around the body.
 */
#include "game/gameflow/NetworkedPlayer.hpp"

#include <cmath>
#include <string_view>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/anim/Animation.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/net/NetworkObject.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/physics/CharacterController.hpp"
#include "engine/services/physics/Rigidbody.hpp"
#include "engine/services/render/Camera.hpp"
#include "engine/services/ui/Canvas.hpp"
#include "game/facility/MapGenerator.hpp"
#include "game/facility/RoomCullingMap.hpp"
#include "game/facility/RoomSHOpt.hpp"
#include "game/facility/Rooms.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "game/gameflow/VYRLoading.hpp"
#include "game/interfaces/DoorActivation.hpp"
#include "game/interfaces/GameSettings.hpp"
#include "game/interfaces/HeartbeatSound.hpp"
#include "game/interfaces/LocalPlayer.hpp"
#include "game/interfaces/WornEquipment.hpp"
#include "game/player/FirstPersonController.hpp"
#include "game/player/Health.hpp"
#include "game/player/MotionBlur.hpp"
#include "game/player/NoclipController.hpp"
#include "game/player/PlayerFog.hpp"
#include "game/player/ScreenShake.hpp"
#include "game/player/Zoom.hpp"

namespace facility {

namespace {

constexpr std::string_view RemoteTag = "RemotePlayer";
constexpr std::string_view WalkClip = "walk";
constexpr std::string_view IdleClip = "idle";
constexpr std::string_view WalkableTag = "NAVWalkableTag";
// The engine's test of a vector against zero.
constexpr float ZeroSquared = 1e-10F;

// Removes the component alone and leaves the body standing; a body without that component is left
// as it is.
template <typename T>
void DestroyOwn(GameObject& body)
{
    if (T* part = body.GetComponent<T>()) {
        body.scenes().Destroy(*part);
    }
}

// The children of the body that carry `T`, the body itself left out.
template <typename T>
void DestroyChildrenWith(GameObject& body)
{
    for (T* part : body.GetComponentsInChildren<T>(true)) {
        // T may be an interface that does not itself derive from Component, so the owner is
        // reached by a cast across the object. The search includes the body, which must be spared
        // or the whole player would go.
        GameObject& holder = dynamic_cast<Component&>(*part).gameObject();
        if (&holder != &body) {
            body.scenes().Destroy(holder);
        }
    }
}

// Looks through inactive objects too, and gives null when no player object belongs to the host.
GameObject* HostBody(const SceneManager& scenes)
{
    for (NetworkObject* object : scenes.FindObjectsOfType<NetworkObject>(true)) {
        if (object->IsPlayerObject() && object->OwnerClientId() == kHostClientId) {
            return &object->gameObject();
        }
    }
    return nullptr;
}

} // namespace

const ComponentType& NetworkedPlayer::StaticType()
{
    // Invoke and InvokeRepeating below find their methods by these names, so a rename has to be
    // made in both places.
    static const ComponentType type = ComponentType::Define<NetworkedPlayer>("NetworkedPlayer")
                                          .Method("updRooms", &NetworkedPlayer::updRooms)
                                          .Method("UpdatePlayerRoomData", &NetworkedPlayer::UpdatePlayerRoomData)
                                          .Method("updateAnimations", &NetworkedPlayer::updateAnimations);
    return type;
}

void NetworkedPlayer::VisitFields(FieldVisitor& fields) { fields.Field("otherBody", otherBody); }

void NetworkedPlayer::Start()
{
    const auto* networked = GetComponent<NetworkObject>();
    // A body that was never spawned has no owner worth asking about; if it is the local one, it
    // skips JoinHost and goes straight to the set-up.
    const bool spawned = networked != nullptr && networked->IsSpawned();
    if (!IsLocalPlayer(gameObject())) {
        StripRemoteCopy();
        return;
    }
    if (spawned && networked->OwnerClientId() != kHostClientId) {
        JoinHost();
    }
    SetUpControlledBody();
}

// The joining client's own body

void NetworkedPlayer::JoinHost()
{
    SceneManager& world = scenes();
    // A missing host only costs the new position; the rest of the joining still takes place.
    if (!StandAboveHost()) {
        Log::Warning("NetworkedPlayer: no host body to join; the body stays where it was spawned");
    }
    // A client's body is never saved.
    DestroyOwn<LevelObject>(gameObject());
    if (VYRLoading* loading = world.FindObjectOfType<VYRLoading>()) {
        loading->gameObject().SetActive(false);
    }
    for (GameObject* walkable : world.FindGameObjectsWithTag(WalkableTag)) {
        world.Destroy(*walkable);
    }
}

bool NetworkedPlayer::StandAboveHost()
{
    const GameObject* host = HostBody(scenes());
    if (host == nullptr) {
        return false;
    }
    // The position is written while the controller is off, so the controller takes no part in the
    // jump. It is switched on afterwards even if it was off before.
    auto* controller = GetComponent<CharacterController>();
    if (controller != nullptr) {
        controller->SetEnabled(false);
    }
    transform().SetPosition(host->transform().position() + JoinOffset);
    if (controller != nullptr) {
        controller->SetEnabled(true);
    }
    return true;
}

bool NetworkedPlayer::ReturnToHost()
{
    if (!StandAboveHost()) {
        Log::Warning("NetworkedPlayer: no host body to return to; the body stays where it died");
        return false;
    }
    // Has to follow the move, because the room is looked up by where the body's controller now
    // stands.
    UpdatePlayerRoomData();
    return true;
}

// The other player's copy

void NetworkedPlayer::StripRemoteCopy()
{
    GameObject& body = gameObject();
    DestroyOwn<LevelObject>(body);
    DestroyOwn<FirstPersonController>(body);
    DestroyOwn<CharacterController>(body);
    DestroyOwn<AudioSource>(body);
    DestroyOwn<Health>(body);
    DestroyOwn<Zoom>(body);
    DestroyOwn<PlayerFog>(body);
    DestroyOwn<NoclipController>(body);
    // GetComponent returns the interface, but Destroy needs the Component behind it. A null result
    // passes through the cast as null.
    if (auto* activation = dynamic_cast<Component*>(body.GetComponent<DoorActivation>())) {
        scenes().Destroy(*activation);
    }
    // With its controller gone, the copy must not fall or be pushed by the physics on this peer.
    if (auto* rigid = GetComponent<Rigidbody>()) {
        rigid->SetIsKinematic(true);
        rigid->SetUseGravity(false);
    }
    // The shake carries the camera; the screen overlay is the local player's.
    DestroyChildrenWith<ScreenShake>(body);
    DestroyChildrenWith<HeartbeatSound>(body);
    DestroyChildrenWith<ui::Canvas>(body);
    body.SetTag(std::string(RemoteTag));
    if (const GameObject* figure = otherBody.Get()) {
        classDAnim = figure->GetComponent<Animation>();
    }
    // Gives the first animation step a real starting point; otherwise it would measure a walk from
    // an unrelated position.
    previousPosition = transform().position();
    InvokeRepeating("updateAnimations", AnimationPeriod, AnimationPeriod);
}

void NetworkedPlayer::updateAnimations()
{
    const Vector3 current = transform().position();
    const std::optional<float> speed = WalkSpeed(previousPosition, current, transform().right(), transform().forward());
    // Stored before the model is tested, so that the next step measures one period of movement
    // even if this one had nothing to animate.
    previousPosition = current;
    Animation* model = classDAnim.Get();
    if (model == nullptr) {
        return;
    }
    if (!speed) {
        model->CrossFade(IdleClip, FadeSeconds);
        return;
    }
    // Without a walk state the speed is skipped, but the fade is still requested.
    if (AnimationState* walk = (*model)[WalkClip]) {
        walk->speed = *speed;
    }
    model->CrossFade(WalkClip, FadeSeconds);
}

// Gives the walk clip's signed speed from the movement between two steps, or nothing when the body
// stood still. Only the shares along the body's right and forward axes count, so rising or sinking
// upright is no walking.
std::optional<float> NetworkedPlayer::WalkSpeed(const Vector3& previous, const Vector3& current, const Vector3& right,
                                                const Vector3& forward)
{
    const Vector3 d = previous - current;
    // The difference points backwards, from the new position to the old one, hence the minus
    // signs.
    const float lateral = -glm::dot(d, right);
    const float ahead = -glm::dot(d, forward);
    // Compares squared lengths and so needs no root: the limit of 1e-10 stands for a distance of
    // 1e-5.
    if (lateral * lateral + ahead * ahead < ZeroSquared) {
        return std::nullopt;
    }
    const float forwardSpeed = ahead * WalkFactor;
    const float sideSpeed = std::abs(lateral * WalkFactor);
    // The sideways share always increases the pace in the direction chosen. After scaling, 0.5
    // ahead and 0.2 aside give 0.7, and 0.5 back gives -0.7, a clip played in reverse. Below 0.1
    // ahead the result turns negative as well: a pure sidestep of 0.2 gives -0.2.
    return forwardSpeed < 0.1F ? forwardSpeed - sideSpeed : forwardSpeed + sideSpeed;
}

// Every body controlled here

void NetworkedPlayer::SetUpControlledBody()
{
    Invoke("updRooms", RoomSetUpDelay);
    // The own figure is not drawn here.
    if (GameObject* figure = otherBody.Get()) {
        figure->SetActive(false);
    }
    ApplyViewSettings();
    // Set here rather than with the view settings, which return early when there are none to
    // apply.
    if (Camera* camera = Camera::main(scenes())) {
        camera->farClipPlane = CameraFarClip;
    }
}

void NetworkedPlayer::ApplyViewSettings()
{
    SceneManager& world = scenes();
    const GameSettings* settings = world.FindObjectOfType<GameSettings>(true);
    // A missing settings object and one without values are treated alike: camera and controller
    // keep what they have. Past this point each part is set only if it exists.
    const std::optional<PlayerViewSettings> view = settings != nullptr ? settings->viewSettings() : std::nullopt;
    if (!view) {
        return;
    }
    Camera* camera = Camera::main(world);
    if (MotionBlur* blur = camera != nullptr ? camera->GetComponent<MotionBlur>() : nullptr) {
        blur->SetEnabled(view->camEffects);
    }
    if (camera != nullptr) {
        const WornEquipment* worn = world.FindObjectOfType<WornEquipment>(true);
        // With no worn equipment found, code 0 applies, which leaves the gamma unscaled.
        camera->brightness.intensity = Brightness(view->screenGamma, worn != nullptr ? worn->wornCode() : 0);
    }
    if (auto* controller = GetComponent<FirstPersonController>()) {
        controller->m_MouseLook.XSensitivity = view->sensitivity * LookFactor;
        controller->m_MouseLook.YSensitivity = view->sensitivity * LookFactor;
    }
}

float NetworkedPlayer::Brightness(float gamma, int wornCode)
{
    // Codes 4, 5 and 6 scale the gamma; 3 and 7 do not.
    const bool goggles = wornCode >= 4 && wornCode <= 6;
    return goggles ? gamma * GogglesBrightness : gamma;
}

void NetworkedPlayer::updRooms()
{
    // One map is built and shared by all volumes in this pass.
    RoomCullingMap map(scenes());
    for (RoomSHOpt* volume : scenes().FindObjectsOfType<RoomSHOpt>()) {
        volume->waitforgeneration(map);
    }
}

// Switches on the room the body stands in, found by overlapping bounds. It never switches a room
// off.
void NetworkedPlayer::UpdatePlayerRoomData()
{
    const MapGenerator* generator = scenes().FindObjectOfType<MapGenerator>(true);
    // The placed rooms are searched for under the generator's parent, so without a generator or a
    // parent there is nothing to look through.
    const Transform* mapRoot = generator != nullptr ? generator->transform().parent() : nullptr;
    const auto* body = GetComponent<CharacterController>();
    if (mapRoot == nullptr || body == nullptr) {
        return;
    }
    const Bounds where = body->bounds();
    for (const Rooms* placed : mapRoot->gameObject().GetComponentsInChildren<Rooms>(true)) {
        if (placed->GetComponent<LevelObject>() == nullptr) {
            continue;
        }
        // The volume is sought among inactive children too, since the room to be woken may be
        // switched off.
        const RoomSHOpt* volume = placed->gameObject().GetComponentInChildren<RoomSHOpt>(true);
        const auto* box = volume != nullptr ? volume->GetComponent<BoxCollider>() : nullptr;
        if (box == nullptr || !box->bounds().Intersects(where)) {
            continue;
        }
        if (GameObject* roomObject = volume->originalObject.Get()) {
            roomObject->SetActive(true);
        }
        // The first overlapping room ends the search, even if its object is gone, so a body on the
        // border of two rooms wakes at most one.
        return;
    }
}

} // namespace facility
