/*
 * Sends the navigation agent to the waypoint's current position, checked each frame, and clears
 * the waypoint once it is near.
 */
#include "game/entities/VYR049AI.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/nav/NavMeshAgent.hpp"

namespace facility {

const ComponentType& VYR049AI::StaticType()
{
    static const ComponentType type = ComponentType::Define<VYR049AI>("VYR049AI");
    return type;
}

void VYR049AI::VisitFields(FieldVisitor& fields)
{
    fields.Field("canMove", canMove);
    fields.Field("waypoint", waypoint);
    fields.Field("voice", voice);
}

void VYR049AI::Update()
{
    const GameObject* target = waypoint.Get();
    if (target == nullptr) {
        return;
    }
    const Vector3 point = target->transform().position();
    Vector3 offset = point - transform().position();
    // Height is left out, so a waypoint above or below the pivot can still be reached: offsets of
    // 0.6 and 0.8 give 1.0, which counts as arrived.
    offset.y = 0.0F;
    if (glm::length(offset) <= ArrivalDistance) {
        waypoint = nullptr;
        return;
    }
    // An unchanged destination is not set again each frame.
    if (NavMeshAgent* agent = GetComponent<NavMeshAgent>(); agent != nullptr && agent->destination() != point) {
        agent->SetDestination(point);
    }
}

} // namespace facility
