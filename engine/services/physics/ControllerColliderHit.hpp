#pragma once

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"

namespace facility {

class CharacterController;
class Collider;
class Rigidbody;

// What a character controller touched during one Move.
struct ControllerColliderHit {
    Handle<CharacterController> controller;
    Handle<Collider> collider;
    // The body the touched collider rides on, if any.
    Handle<Rigidbody> rigidbody;
    Vector3 point{0.0F};
    Vector3 normal{0.0F};
    Vector3 moveDirection{0.0F};
    float moveLength = 0.0F;
};

} // namespace facility
