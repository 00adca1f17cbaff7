#pragma once

#include <memory>

#include "engine/services/physics/PhysicsWorld.hpp"

namespace facility {

// The physics world over Bullet: the only one there is, headless runs included.
std::unique_ptr<PhysicsWorld> CreateBulletPhysicsWorld();

} // namespace facility
