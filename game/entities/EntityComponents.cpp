/*
 * Hands a fixed list of component types to the registry, one after another, and reports the first
 * failure to the caller. A new component in this group needs its header above and its StaticType
 * in the list.
 */
#include "game/entities/EntityComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "game/entities/MTFTesla.hpp"
#include "game/entities/NPC.hpp"
#include "game/entities/NTFAI.hpp"
#include "game/entities/NTFAI_improved.hpp"
#include "game/entities/NTFAnnouncment.hpp"
#include "game/entities/NTFWayPoint.hpp"
#include "game/entities/VYR049AI.hpp"
#include "game/entities/VYR066.hpp"
#include "game/entities/VYR096AI.hpp"
#include "game/entities/VYR106AI.hpp"
#include "game/entities/VYR106Room.hpp"
#include "game/entities/VYR106RoomButton.hpp"
#include "game/entities/VYR173AI.hpp"
#include "game/entities/VYR173Mover.hpp"
#include "game/entities/VYR173Teleport.hpp"
#include "game/entities/VYR173TeleportTarget.hpp"
#include "game/entities/WalkCycle.hpp"
#include "game/entities/Zombie049AI.hpp"
#include "game/entities/vyr173secondScript.hpp"

namespace facility {

Status RegisterEntityComponents(ComponentRegistry& registry)
{
    // The list holds only addresses. For example, the StaticType of NPC, NTFAI and MTFTesla
    // returns a function-local static, which outlives this call.
    const ComponentType* types[] = {
        &VYR173AI::StaticType(),
        &VYR173Mover::StaticType(),
        &VYR106AI::StaticType(),
        &VYR106Room::StaticType(),
        &VYR106RoomButton::StaticType(),
        &VYR066::StaticType(),
        &VYR096AI::StaticType(),
        &NTFAI_improved::StaticType(),
        &NTFAnnouncment::StaticType(),
        &NTFWayPoint::StaticType(),
        &NPC::StaticType(),
        &WalkCycle::StaticType(),
        &VYR173Teleport::StaticType(),
        &VYR173TeleportTarget::StaticType(),
        &vyr173secondScript::StaticType(),
        &MTFTesla::StaticType(),
        &NTFAI::StaticType(),
        &Zombie049AI::StaticType(),
        &VYR049AI::StaticType(),
    };
    for (const ComponentType* type : types) {
        // The first refusal ends the loop and its status goes back unchanged. Types added before
        // it are not taken out again, so a failed call leaves the registry partly filled.
        if (Status added = registry.Add(*type); !added) {
            return added;
        }
    }
    return Status::Ok();
}

} // namespace facility
