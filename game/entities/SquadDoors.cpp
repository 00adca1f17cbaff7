/*
 * Walks through the scene's doors and opens those within reach of one squad member, as the given
 * rule allows.
 */
#include "game/entities/SquadDoors.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/anim/Animator.hpp"
#include "game/machinery/DoorScript.hpp"

namespace facility {

void OpenSquadDoors(SceneManager& scenes, const Vector3& position, const SquadDoorRule& rule,
                    const Handle<AudioClip>& siren)
{
    for (DoorScript* door : scenes.FindObjectsOfType<DoorScript>()) {
        // The limit itself is out of reach: with a reach of 3, a door exactly 3 away stays as it
        // is.
        if ((rule.sparesVyr860Door && door->vyr860door) ||
            Distance(door->transform().position(), position) >= rule.reach) {
            continue;
        }
        if (rule.switchesOn) {
            door->SetEnabled(true);
            if (Animator* animator = door->anim.Get()) {
                animator->SetEnabled(true);
            }
        }
        // Set before OpenNTF so that the opening finds it.
        door->siren = siren;
        door->OpenNTF();
    }
}

} // namespace facility
