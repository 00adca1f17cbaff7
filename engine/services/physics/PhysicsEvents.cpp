/*
 * Turns a physics event into calls on the behaviours of one object. Both public entries wrap their
 * event in a small callable and leave the walk over the components to Deliver, which decides who
 * is still reachable and guards each call.
 */
#include "engine/services/physics/PhysicsEvents.hpp"

#include "engine/core/Guard.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/scene/GameObject.hpp"

namespace facility {

namespace {

bool Reachable(const GameObject& object) { return object.activeInHierarchy() && !object.IsPendingDestroy(); }

const char* MethodOf(TriggerPhase phase)
{
    switch (phase) {
    case TriggerPhase::Enter:
        return "OnTriggerEnter";
    case TriggerPhase::Stay:
        return "OnTriggerStay";
    case TriggerPhase::Exit:
        return "OnTriggerExit";
    }
    // Reached only by a value outside the enumerators; the switch covers the named ones.
    return "OnTriggerEnter";
}

} // namespace

// The component count and the object's state are read again before each step, so a callback that
// deactivates or destroys the object ends the walk. Components that are not behaviours, or are
// pending destruction, are passed over.
template <typename Call>
void PhysicsEvents::Deliver(GameObject& object, const char* method, const Call& call)
{
    // By index: a callback may add components to its object.
    for (std::size_t i = 0; i < object.components().size() && Reachable(object); ++i) {
        auto* behaviour = dynamic_cast<Behaviour*>(object.components()[i].get());
        if (behaviour != nullptr && !behaviour->IsPendingDestroy()) {
            CallGuarded(behaviour->TypeName(), method, [&] { call(*behaviour); });
        }
    }
}

void PhysicsEvents::Trigger(TriggerPhase phase, GameObject& object, Collider& other)
{
    Deliver(object, MethodOf(phase), [phase, &other](Behaviour& behaviour) {
        switch (phase) {
        case TriggerPhase::Enter:
            behaviour.OnTriggerEnter(other);
            break;
        case TriggerPhase::Stay:
            behaviour.OnTriggerStay(other);
            break;
        case TriggerPhase::Exit:
            behaviour.OnTriggerExit(other);
            break;
        }
    });
}

void PhysicsEvents::ControllerHit(GameObject& object, const ControllerColliderHit& hit)
{
    Deliver(object, "OnControllerColliderHit",
            [&hit](Behaviour& behaviour) { behaviour.OnControllerColliderHit(hit); });
}

} // namespace facility
