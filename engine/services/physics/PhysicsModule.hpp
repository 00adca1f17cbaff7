#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Result.hpp"
#include "engine/scene/ChangeFeed.hpp"
#include "engine/scene/ComponentTypeCache.hpp"
#include "engine/scene/FrameHooks.hpp"
#include "engine/services/nav/NavigationWorld.hpp"
#include "engine/services/physics/Physics.hpp"
#include "engine/services/physics/PhysicsWorld.hpp"

namespace facility {

class Collider;
class Component;
class ComponentType;
class NavMeshAgent;
class NavMeshObstacle;
class NavMeshSurface;
class Rigidbody;
class SceneManager;

// Physics and navigation of the running engine. It owns both worlds and offers them, with the game's query
// facade and itself, through the scene's services, where the components find them:
//
//     PhysicsModule physics(engine.scenes(), CreateBulletPhysicsWorld(), CreateRecastNavigationWorld());
//     engine.AddHooks(physics);
//
// Each fixed step brings the world up to the transforms, steps it, writes the dynamic bodies back to their
// transforms and hands the trigger contacts to the behaviours. The animation phase moves the navigation agents
// with scaled time. The engine must outlive the module, which withdraws its services when it goes.
class PhysicsModule final : public FrameHooks {
public:
    PhysicsModule(SceneManager& scenes, std::unique_ptr<PhysicsWorld> physics,
                  std::unique_ptr<NavigationWorld> navigation);
    ~PhysicsModule() override;
    PhysicsModule(const PhysicsModule&) = delete;
    PhysicsModule& operator=(const PhysicsModule&) = delete;

    [[nodiscard]] PhysicsWorld& physicsWorld() const { return *physics; }
    [[nodiscard]] NavigationWorld& navigationWorld() const { return *navigation; }
    [[nodiscard]] Physics& queries() { return facade; }

    // Brings the physics world up to every transform written since the last call: bodies, colliders and
    // controllers on the objects the scene's change feed names, and under them, take their new poses. Queries,
    // moves and steps call it first.
    void SyncTransforms();
    // The component that owns a collider of the physics world, or null.
    [[nodiscard]] Collider* ColliderOf(ColliderId id) const;

    // Components sign in when they enter a world and out when they leave it.
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    void Register(NavMeshObstacle& obstacle);
    void Unregister(NavMeshObstacle& obstacle);
    void Register(NavMeshSurface& surface);
    void Unregister(NavMeshSurface& surface);

    // Builds the navigation mesh from the data of every enabled surface that holds some (none clears it). With
    // `wait` the call returns once it is in use; otherwise the animation phase swaps it in when it is ready.
    Status RebuildNavigation(const NavBuildSettings& settings, bool wait);

    void FixedStep() override;
    void Animate() override;

private:
    enum class PhysicsPart : std::uint8_t { None, Collider, Body };

    // What a component is to physics, decided once per component type.
    PhysicsPart PartOf(Component& component);
    void DeliverTriggers();
    void MoveAgents();

    SceneManager& sceneManager;
    std::unique_ptr<PhysicsWorld> physics;
    std::unique_ptr<NavigationWorld> navigation;
    Physics facade{*this};
    std::unordered_map<std::uint64_t, Handle<Collider>> collidersById;
    std::vector<Handle<Rigidbody>> bodies;
    std::vector<Handle<NavMeshAgent>> agents;
    std::vector<Handle<NavMeshObstacle>> obstacles;
    std::vector<Handle<NavMeshSurface>> surfaces;
    ChangeFeed::Reader changesReader;
    ComponentTypeCache<PhysicsPart> partsByType;
    // Filled and emptied by each sync; kept so that a sync allocates nothing.
    std::vector<Rigidbody*> changedBodies;
    std::vector<Collider*> changedColliders;
    NavBuildSettings lastBuildSettings;
    bool navigationBuildPending = false;
};

} // namespace facility
