/*
 * Compares the agent's speed with MovingSpeed each frame and starts a fade only when the answer
 * changes, so a running clip is not restarted.
 */
#include "game/entities/WalkCycle.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/services/anim/Animation.hpp"
#include "engine/services/nav/NavMeshAgent.hpp"

namespace facility {

const ComponentType& WalkCycle::StaticType()
{
    static const ComponentType type = ComponentType::Define<WalkCycle>("WalkCycle");
    return type;
}

void WalkCycle::VisitFields(FieldVisitor& fields)
{
    fields.Field("agent", agent);
    fields.Field("body", body);
}

void WalkCycle::Awake()
{
    if (!agent) {
        agent = Handle<NavMeshAgent>(gameObject().GetComponent<NavMeshAgent>());
    }
    if (!body) {
        body = Handle<Animation>(gameObject().GetComponentInChildren<Animation>(true));
    }
}

void WalkCycle::Update()
{
    Animation* clips = body.Get();
    if (clips == nullptr) {
        return;
    }
    const NavMeshAgent* mover = agent.Get();
    // A missing or disabled agent counts as standing.
    const bool moving = mover != nullptr && mover->isActiveAndEnabled() && glm::length(mover->velocity()) > MovingSpeed;
    // Since isWalking starts false, a figure that stands from the beginning would get no idle clip
    // without the started flag.
    if (started && moving == isWalking) {
        return;
    }
    started = true;
    isWalking = moving;
    clips->CrossFade(moving ? WalkClip : IdleClip, FadeSeconds);
}

} // namespace facility
