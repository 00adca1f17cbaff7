/*
 * Builds the small scene the door tests share. The constructor registers the two-state controller
 * "door1" and sets up the hub and the map root, Door() puts a door on a new object wired to that
 * controller, and State() and Clip() read back what a door shows and plays. The controller has to
 * be registered before Door() looks it up by name.
 */
#include "tests/unit/game/machinery/DoorRig.hpp"

#include "game/facility/MapGenerator.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "tests/unit/game/gameflow/HubTexts.hpp"

namespace facility::test {

DoorRig::DoorRig()
{
    animation.library().Add(std::make_unique<AnimatorController>(
        "door1", std::vector<AnimatorControllerState>{{"Door1Close", {}}, {"Door1Open", {}}}));
    hub = &scenes.CreateObject("Hub").AddComponent<RoomTemplates>();
    hub->keyentered = keyentered;
    hub->keyfailed = keyfailed;
    hub->pressed = pressed;
    GiveHubTexts(scenes, *hub);
    mapRoot = &scenes.CreateObject("Map");
    scenes.CreateObject("Generator", &mapRoot->transform()).AddComponent<MapGenerator>();
}

DoorRig::~DoorRig() = default;

DoorScript& DoorRig::Door(const std::string& name, const Vector3& position)
{
    GameObject& object = scenes.CreateObject(name);
    object.transform().SetPosition(position);
    object.AddComponent<AudioSource>();
    object.AddComponent<Animator>().SetRuntimeAnimatorController(
        Handle<AnimatorController>(animation.library().FindController("door1")));
    // The script goes on last, when its object already carries the sound source and the animator.
    return object.AddComponent<DoorScript>();
}

std::string DoorRig::State(const DoorScript& door)
{
    return door.anim ? door.anim->GetCurrentAnimatorStateInfo().name : "";
}

std::string DoorRig::Clip(const DoorScript& door)
{
    return door.aud2 && door.aud2->clip ? door.aud2->clip->name() : "";
}

} // namespace facility::test
