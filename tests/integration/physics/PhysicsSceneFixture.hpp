/*
 * Joins a headless engine and a physics module over Bullet and Recast for one test, hooking the
 * module in for the fixture's lifetime.
 */
#pragma once

#include "engine/backends/bullet/BulletPhysics.hpp"
#include "engine/backends/recast/RecastNavigation.hpp"
#include "engine/services/physics/PhysicsModule.hpp"
#include "tests/support/HeadlessEngine.hpp"

namespace facility::test {

// A headless engine with physics and navigation installed, one fixed step per frame.
struct PhysicsSceneFixture {
    // Must be declared before module, which is constructed from its scenes.
    HeadlessEngine headless;
    PhysicsModule module{headless.scenes(), CreateBulletPhysicsWorld(), CreateRecastNavigationWorld()};

    PhysicsSceneFixture() { headless.engine().AddHooks(module); }
    // Runs before the members are destroyed, so the engine lets go of the module while both still
    // exist.
    ~PhysicsSceneFixture() { headless.engine().RemoveHooks(module); }
    PhysicsSceneFixture(const PhysicsSceneFixture&) = delete;
    PhysicsSceneFixture& operator=(const PhysicsSceneFixture&) = delete;

    [[nodiscard]] SceneManager& scenes() { return headless.scenes(); }
    [[nodiscard]] Physics& physics() { return module.queries(); }
};

} // namespace facility::test
