/*
 * Makes a button the player's current target while the player is in its trigger volume, and lets
 * chance act on its door. Start builds the volume and schedules the timed checks. Entering writes
 * this object into the hub's usehand and points the hand symbol at it, and ClearTarget undoes
 * both. All buttons share that one usehand slot, so a button checks that it still owns the slot
 * before clearing it. VYR173Check and ExitButtonCheck work on doors without involving the target.
 */
#include "game/machinery/testhand.hpp"

#include <array>
#include <exception>

#include "engine/core/Random.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/physics/Physics.hpp"
#include "game/content/GameModSounds.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/interfaces/FollowIcon.hpp"
#include "game/interfaces/RemoteDoorControlRoom.hpp"
#include "game/machinery/DoorNeighbours.hpp"
#include "game/machinery/DoorScript.hpp"

namespace facility {

namespace {

constexpr Vector3 VolumeCenter{-0.04448673F, 0.009124755F, -0.05457964F};
constexpr Vector3 VolumeSize{0.2841733F, 0.4919695F, 0.1606838F};
constexpr Vector3 ForestVolumeCenter{-0.4905262F, -0.0927734375F, 0.03974736F};
constexpr Vector3 ForestVolumeSize{2.981052F, 3.400391F, 1.952351F};
constexpr double VYR173FirstSeconds = 1.0;
constexpr double VYR173Period = 5.0;
constexpr double ExitButtonSeconds = 2.0;
constexpr float VYR173Reach = 4.0F;
constexpr int VYR173Odds = 16;
constexpr int VYR173Hit = 8;
// Entering draws from 0 to 99 and slams on 10, a 1 in 100 chance; once remote control has been
// used the draw is from 0 to 39, which makes it 1 in 40.
constexpr int SlamOdds = 100;
constexpr int SlamOddsOnceUsed = 40;
constexpr int SlamHit = 10;
constexpr std::array<const char*, 2> GateDoors = {"GateAContDoor", "GateBContDoor"};

} // namespace

// The timed calls in Start find their methods by these names, so a renamed string has to change in
// both places.
const ComponentType& testhand::StaticType()
{
    static const ComponentType type = ComponentType::Define<testhand>("testhand")
                                          .Method("CheckObstacle", &testhand::CheckObstacle)
                                          .Method("VYR173Check", &testhand::VYR173Check)
                                          .Method("ExitButtonCheck", &testhand::ExitButtonCheck);
    return type;
}

void testhand::VisitFields(FieldVisitor& fields)
{
    fields.Field("room", room);
    fields.Field("door", door);
    fields.Field("vyr173", vyr173);
    fields.Field("elevFloor", elevFloor);
    fields.Field("hand", hand);
    fields.Field("key", key);
    fields.Field("exitButton", exitButton);
    fields.Field("Player", Player);
}

// Null for a button without a door. The conversion to TapDoor needs the full DoorScript type,
// which the header only declares.
TapDoor* testhand::TargetDoor() const { return door.Get(); }

// Falls back to the global instance while room is empty, for example before Start has run; the
// result can still be null.
RoomTemplates* testhand::Hub() const
{
    RoomTemplates* hub = room.Get();
    return hub != nullptr ? hub : RoomTemplates::instance.Get();
}

void testhand::Start()
{
    hand = RoomTemplates::HandSymbol(scenes());
    room = RoomTemplates::instance;
    const DoorScript* target = door.Get();
    const bool forest = target != nullptr && target->vyr860door;
    // The volume does not exist before this point, so CheckObstacle returns early until Start has
    // run. Doors marked vyr860door get a much larger box.
    BoxCollider& volume = gameObject().AddComponent<BoxCollider>();
    volume.SetIsTrigger(true);
    volume.SetCenter(forest ? ForestVolumeCenter : VolumeCenter);
    volume.SetSize(forest ? ForestVolumeSize : VolumeSize);
    InvokeRepeating("VYR173Check", VYR173FirstSeconds, VYR173Period);
    if (exitButton) {
        Invoke("ExitButtonCheck", ExitButtonSeconds);
    }
}

void testhand::OnTriggerEnter(Collider& other)
{
    if (other.CompareTag("Player")) {
        Entering();
    }
}

void testhand::OnTriggerExit(Collider& other)
{
    const RoomTemplates* hub = Hub();
    // With overlapping volumes the player can enter a second button before leaving the first. The
    // second then owns usehand, and the first one's exit must not clear it.
    if (other.CompareTag("Player") && hub != nullptr && hub->usehand.Get() == &gameObject()) {
        ClearTarget();
    }
}

// A button switched off while it is the target gives up the slot itself, so the hub is not left
// pointing at a disabled button.
void testhand::OnDisable()
{
    const RoomTemplates* hub = Hub();
    if (hub != nullptr && hub->usehand.Get() == &gameObject()) {
        ClearTarget();
    }
}

void testhand::Entering()
{
    RoomTemplates* hub = Hub();
    DoorScript* target = door.Get();
    // Only an open, keyless door that is enabled, is no elevator and does not ignore VYR-079 can
    // be slammed, and only while remote door control is on.
    if (target != nullptr && hub != nullptr && target->opened && !target->ignoreVYR079 && !target->elev && target->en &&
        target->key == 0 && hub->RDCEnabled) {
        // Remote door control shuts an open door in the player's face now and then.
        if (Random::Shared().Range(0, hub->RDCUsed ? SlamOddsOnceUsed : SlamOdds) == SlamHit) {
            if (const GameModSounds* sounds = DoorNeighbours::Sounds()) {
                DoorNeighbours::PlayerOneShot(scenes(), LoadFiles::GetClip(sounds->HorrorSFX, "Horror7"));
            }
            target->UseDoor(true, false);
        }
    }
    if (const GameObject* symbol = hand.Get()) {
        if (FollowIcon* icon = symbol->GetComponent<FollowIcon>()) {
            icon->SetObjectToFollow(&transform());
        }
    }
    if (hub != nullptr) {
        // This happens after a slam too, so the player can tap the door right away.
        hub->usehand = gameObject();
    }
}

void testhand::ClearTarget()
{
    if (const GameObject* symbol = hand.Get()) {
        if (FollowIcon* icon = symbol->GetComponent<FollowIcon>()) {
            icon->SetObjectToFollow(nullptr);
        }
    }
    if (RoomTemplates* hub = Hub()) {
        hub->usehand = nullptr;
    }
}

void testhand::CheckObstacle()
{
    try {
        const Physics* physics = scenes().services().Find<Physics>();
        const BoxCollider* volume = GetComponent<BoxCollider>();
        if (physics == nullptr || volume == nullptr || !isActiveAndEnabled()) {
            return;
        }
        const Bounds box = volume->bounds();
        std::array<Handle<Collider>, 16> touching;
        const std::size_t count =
            physics->OverlapBox(box.Center(), box.Extents(), Quaternion(1.0F, 0.0F, 0.0F, 0.0F), touching);
        for (std::size_t i = 0; i < count; ++i) {
            // The first collider tagged "Player" ends the search, so Entering runs at most once
            // per call, including its slam draw. At most 16 touching colliders are looked at.
            if (const Collider* other = touching[i].Get(); other != nullptr && other->CompareTag("Player")) {
                Entering();
                return;
            }
        }
    } catch (const std::exception&) {
        // A missing player or collider leaves the button as it is.
    }
}

void testhand::VYR173Check()
{
    const GameObject* entity = vyr173.Get();
    DoorScript* target = door.Get();
    // Only a closed, keyless door that is not an elevator qualifies; a button with no door or no
    // entity is skipped.
    if (entity == nullptr || target == nullptr || target->opened || target->key != 0 || target->elev) {
        return;
    }
    if (glm::distance(entity->transform().position(), transform().position()) > VYR173Reach) {
        return;
    }
    // One chance in 16 per check, so an entity that stays within 4 units gets the door open after
    // about 80 s on average.
    if (Random::Shared().Range(0, VYR173Odds) == VYR173Hit) {
        target->UseDoor(true, true);
    }
}

void testhand::ExitButtonCheck()
{
    // Both the control room component and the tagged object must be found for the gates to be left
    // alone; if either is missing, the buttons are powered here.
    if (scenes().FindObjectOfType<RemoteDoorControlRoom>(true) != nullptr &&
        scenes().FindWithTag("room2ccont") != nullptr) {
        return;
    }
    for (const char* gate : GateDoors) {
        const GameObject* gateDoor = scenes().Find(gate);
        DoorScript* powered = gateDoor != nullptr ? gateDoor->GetComponent<DoorScript>() : nullptr;
        if (gateDoor == nullptr) {
            continue;
        }
        for (testhand* button : gateDoor->GetComponentsInChildren<testhand>()) {
            // Giving a button its door is what powers it. Several exit buttons may run this check,
            // but each assigns the same door, so repeats change nothing.
            button->door = powered;
        }
    }
}

} // namespace facility
