/*
 * Registers a fixed list of physics and navigation component types one by one, handing any error
 * straight to the caller.
 */
#include "engine/services/physics/PhysicsComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "engine/services/nav/NavMeshAgent.hpp"
#include "engine/services/nav/NavMeshObstacle.hpp"
#include "engine/services/nav/NavMeshSurface.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/physics/CapsuleCollider.hpp"
#include "engine/services/physics/CharacterController.hpp"
#include "engine/services/physics/MeshCollider.hpp"
#include "engine/services/physics/Rigidbody.hpp"
#include "engine/services/physics/SphereCollider.hpp"

namespace facility {

Status RegisterPhysicsComponents(ComponentRegistry& registry)
{
    for (const ComponentType* type :
         {&BoxCollider::StaticType(), &SphereCollider::StaticType(), &CapsuleCollider::StaticType(),
          &MeshCollider::StaticType(), &Rigidbody::StaticType(), &CharacterController::StaticType(),
          &NavMeshAgent::StaticType(), &NavMeshObstacle::StaticType(), &NavMeshSurface::StaticType()}) {
        // The first refusal ends the loop. Types added before it stay in the registry and those
        // after it are not tried, so a failed call leaves the list partly registered.
        if (Status added = registry.Add(*type); !added) {
            return added;
        }
    }
    return Status::Ok();
}

} // namespace facility
