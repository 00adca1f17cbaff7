/*
 * Moves a lever between two limit angles and passes each pull on to what the lever is wired to.
 * Use picks the new angle in rotationX, turns the object, then calls the linked room objects and,
 * if flagged, the shared RoomTemplates hub. SetAngle is the quiet way in: it sets the angle and
 * the hub flag but calls no room object. Both ways lead to CheckA, which gives the gate's buttons
 * their door or takes it away according to hub->RDCEnabled, so that flag has to be written before
 * CheckA runs.
 */
#include "game/machinery/Lever.hpp"

#include <algorithm>
#include <string_view>

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/content/GameModSounds.hpp"
#include "game/entities/VYR106Room.hpp"
#include "game/events/room049.hpp"
#include "game/events/room2servers.hpp"
#include "game/events/room2sl.hpp"
#include "game/events/room3storage.hpp"
#include "game/facility/Rooms.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/interfaces/RemoteDoorControlRoom.hpp"
#include "game/machinery/DoorNeighbours.hpp"
#include "game/machinery/DoorScript.hpp"
#include "game/machinery/testhand.hpp"

namespace facility {

namespace {

constexpr float FullTurn = 360.0F;

// The first object named `name` below `root`, hidden ones included, depth first.
GameObject* FindBelow(const Transform& root, std::string_view name)
{
    // The root itself is not tested. A child's whole subtree is searched before the next sibling,
    // so a deep match under the first child beats a direct second child.
    for (Transform* child : root.children()) {
        if (child->gameObject().name() == name) {
            return &child->gameObject();
        }
        if (GameObject* deeper = FindBelow(*child, name)) {
            return deeper;
        }
    }
    return nullptr;
}

} // namespace

const ComponentType& Lever::StaticType()
{
    // SetAngle starts CheckA through Invoke by this registered name, so the two strings have to
    // stay the same.
    static const ComponentType type =
        ComponentType::Define<Lever>("Lever").Method("Use", &Lever::Use).Method("CheckA", &Lever::CheckA);
    return type;
}

void Lever::VisitFields(FieldVisitor& fields)
{
    // ControlLever in RoomMachineryContent writes ccont, rotationX, maxRotation and minRotation
    // under these names; change both places together.
    fields.Field("ccont", ccont);
    fields.Field("rotationX", rotationX);
    fields.Field("maxRotation", maxRotation);
    fields.Field("minRotation", minRotation);
    fields.Field("room049", room049);
    fields.Field("room106", room106);
    fields.Field("room2servers", room2servers);
    fields.Field("room2sl", room2sl);
    fields.Field("room3storage", room3storage);
    fields.Field("VYR106LeverID", VYR106LeverID);
    fields.Field("vyr895", vyr895);
    fields.Field("usable", usable);
    fields.Field("Player", Player);
}

void Lever::Start() { ApplyAngle(); }

void Lever::Use()
{
    if (!usable) {
        return;
    }
    // Any angle other than exactly maxRotation goes to maxRotation. With limits of -90 and 90, a
    // lever at 90 goes to -90, and one resting at 0 goes to 90.
    rotationX = rotationX == maxRotation ? minRotation : maxRotation;
    if (const GameModSounds* sounds = DoorNeighbours::Sounds()) {
        DoorNeighbours::PlayerOneShot(scenes(), sounds->LeverSFX);
    }
    rotationX = ClampAngle(rotationX, minRotation, maxRotation);
    ApplyAngle();
    // rotationX already holds the new angle here, so a room object that reads it while being told
    // sees the position after the pull.
    Forward();
    if (ccont) {
        SwitchRemoteDoorControl();
    }
    if (vyr895) {
        if (RoomTemplates* hub = RoomTemplates::instance.Get()) {
            if (rotationX == maxRotation) {
                hub->vyr895video = true;
            } else if (rotationX == minRotation) {
                hub->vyr895video = false;
            }
        }
    }
    if (facility::room3storage* storage = room3storage.Get()) {
        storage->OpenDoor();
    }
}

void Lever::Forward()
{
    // A link that yields null is skipped, so one lever can tell none, one or several of these.
    if (facility::room2servers* servers = room2servers.Get()) {
        servers->UseLever();
    }
    if (VYR106Room* containment = room106.Get()) {
        containment->UseLever(VYR106LeverID);
    }
    if (facility::room049* chamber = room049.Get()) {
        chamber->useLever();
    }
    if (facility::room2sl* lockdown = room2sl.Get()) {
        lockdown->UseLever();
    }
}

void Lever::SwitchRemoteDoorControl()
{
    RoomTemplates* hub = RoomTemplates::instance.Get();
    if (hub == nullptr) {
        return;
    }
    hub->RDCUsed = true;
    // Set before CheckA, which reads it to decide whether the buttons get a door.
    hub->RDCEnabled = rotationX == minRotation;
    CheckA();
    if (RemoteDoorControlRoom* control = scenes().FindObjectOfType<RemoteDoorControlRoom>(true)) {
        control->ChangeRDState(hub->RDCEnabled);
    }
}

void Lever::SetAngle(float angle)
{
    rotationX = angle;
    ApplyAngle();
    if (!ccont) {
        return;
    }
    if (RoomTemplates* hub = RoomTemplates::instance.Get()) {
        // The comparison is exact: an angle between the limits turns the handle but leaves
        // RDCEnabled as it was.
        if (angle == maxRotation) {
            hub->RDCEnabled = false;
        } else if (angle == minRotation) {
            hub->RDCEnabled = true;
        }
    }
    Invoke("CheckA", CheckADelay);
}

void Lever::CheckA()
{
    const GameObject* root = DoorNeighbours::MapRoot(scenes());
    const RoomTemplates* hub = RoomTemplates::instance.Get();
    if (root == nullptr || hub == nullptr) {
        return;
    }
    GameObject* gate = nullptr;
    // The search goes on after a match, so with several matching rooms the last one found supplies
    // the gate.
    for (const Rooms* room : root->GetComponentsInChildren<Rooms>(true)) {
        if (room->roomName != "gateaentrance") {
            continue;
        }
        if (GameObject* found = FindBelow(room->transform(), "GateAContDoor")) {
            gate = found;
        }
    }
    if (gate == nullptr) {
        return;
    }
    // A null door is what cuts the buttons off; with RDCEnabled false they get the DoorScript on
    // the gate object itself.
    DoorScript* door = hub->RDCEnabled ? nullptr : gate->GetComponent<DoorScript>();
    for (testhand* button : gate->GetComponentsInChildren<testhand>(true)) {
        button->door = door;
    }
}

float Lever::ClampAngle(float angle, float min, float max)
{
    // One turn at most is taken off, and exactly 360 is left alone. With limits of -90 and 90,
    // -400 becomes -40 and is kept, while 800 becomes 440 and ends at 90. If min is above max, the
    // outer std::min decides and the result is max.
    if (angle < -FullTurn) {
        angle += FullTurn;
    }
    if (angle > FullTurn) {
        angle -= FullTurn;
    }
    // Not std::clamp: a lever authored with its limits the wrong way round must not be undefined behaviour.
    return std::min(std::max(angle, min), max);
}

void Lever::TakePlayerBody(GameObject* body) { Player = body; }

void Lever::ApplyAngle()
{
    // Only x is replaced; y and z are read back so that the handle keeps whatever turn it was
    // placed with.
    const Vector3 angles = transform().localEulerAngles();
    transform().SetLocalEulerAngles(Vector3(rotationX, angles.y, angles.z));
}

} // namespace facility
