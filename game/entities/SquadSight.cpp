/*
 * Casts one ray from chest height and reports what it meets first, so a caller can tell whether
 * something stands in the way.
 */
#include "game/entities/SquadSight.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/physics/Collider.hpp"
#include "engine/services/physics/Physics.hpp"

namespace facility {

const GameObject* FirstHitFromChest(SceneManager& scenes, const Vector3& position, const Vector3& target)
{
    const Physics* physics = scenes.services().Find<Physics>();
    if (physics == nullptr) {
        return nullptr;
    }
    const Vector3 from = position + SquadChest;
    // `target` is used as given; a caller aiming at a chest adds SquadChest to it.
    const auto hit = physics->Raycast(from, Normalized(target - from));
    const Collider* collider = hit ? hit->collider.Get() : nullptr;
    return collider != nullptr ? &collider->gameObject() : nullptr;
}

} // namespace facility
