#pragma once

#include "engine/services/physics/PhysicsTypes.hpp"

namespace facility {

class Collider;
class GameObject;
struct ControllerColliderHit;

// Hands trigger contacts and controller hits to the behaviours of an object, each call inside the callback
// guard, in component order. Disabled behaviours get them too; an object that is inactive or pending destruction
// gets nothing, and one that becomes so during the delivery gets nothing more.
class PhysicsEvents {
public:
    static void Trigger(TriggerPhase phase, GameObject& object, Collider& other);
    static void ControllerHit(GameObject& object, const ControllerColliderHit& hit);

private:
    template <typename Call>
    static void Deliver(GameObject& object, const char* method, const Call& call);
};

} // namespace facility
