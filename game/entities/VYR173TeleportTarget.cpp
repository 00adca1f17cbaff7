/*
 * Hands a point's position to the entity's Warp instead of writing the transform, so the floor
 * drop applies.
 */
#include "game/entities/VYR173TeleportTarget.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/entities/VYR173AI.hpp"

namespace facility {

const ComponentType& VYR173TeleportTarget::StaticType()
{
    static const ComponentType type = ComponentType::Define<VYR173TeleportTarget>("VYR173TeleportTarget");
    return type;
}

void VYR173TeleportTarget::Teleport(const Transform* point, bool rotate)
{
    // Tested before the search, so a missing point is logged even in a scene without the entity.
    if (point == nullptr) {
        Log::Error(NoPoint);
        return;
    }
    VYR173AI* entity = scenes().FindObjectOfType<VYR173AI>();
    if (entity == nullptr) {
        return;
    }
    const Vector3 at = point->position();
    entity->Warp(at.x, at.y, at.z, true);
    if (rotate) {
        // Warp takes no rotation, so it is set separately.
        entity->transform().SetRotation(point->rotation());
    }
}

} // namespace facility
