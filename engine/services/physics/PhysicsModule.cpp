/*
 * Connects the scene to the physics and navigation worlds and drives both. Components sign in and
 * out here, and changed transforms are read from the scene's change feed and pushed into the
 * physics world before a step or a query. A fixed step then simulates, reads the bodies back and
 * delivers triggers, while the per-frame pass follows a navigation build in progress and moves the
 * agents. Component lists hold handles, so an entry whose component is gone is skipped.
 */
#include "engine/services/physics/PhysicsModule.hpp"

#include "engine/core/FrameStats.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/nav/NavMeshAgent.hpp"
#include "engine/services/nav/NavMeshObstacle.hpp"
#include "engine/services/nav/NavMeshSurface.hpp"
#include "engine/services/physics/Collider.hpp"
#include "engine/services/physics/PhysicsEvents.hpp"
#include "engine/services/physics/Rigidbody.hpp"

namespace facility {

namespace {

template <typename T>
void Remove(std::vector<Handle<T>>& list, T& item)
{
    std::erase(list, Handle<T>(item));
}

// Calls `each` on every live entry; `each` must not sign components in or out.
template <typename T, typename Each>
void ForEachLive(const std::vector<Handle<T>>& list, const Each& each)
{
    for (const Handle<T>& handle : list) {
        if (T* item = handle.Get()) {
            each(*item);
        }
    }
}

} // namespace

// The feed reader is added during construction, so changes from then on are kept for this module
// until SyncTransforms reads them. The services provided here are references to members, which is
// why the destructor has to withdraw them.
PhysicsModule::PhysicsModule(SceneManager& scenes, std::unique_ptr<PhysicsWorld> physicsWorld,
                             std::unique_ptr<NavigationWorld> navigationWorld)
    : sceneManager(scenes), physics(std::move(physicsWorld)), navigation(std::move(navigationWorld)),
      changesReader(scenes.changes().AddReader())
{
    Services& services = sceneManager.services();
    services.Provide<PhysicsModule>(*this);
    services.Provide<PhysicsWorld>(*physics);
    services.Provide<NavigationWorld>(*navigation);
    services.Provide<Physics>(facade);
}

PhysicsModule::~PhysicsModule()
{
    // Services are withdrawn in the reverse order of their arrival, while the worlds they refer to
    // still exist.
    Services& services = sceneManager.services();
    services.Withdraw<Physics>(facade);
    services.Withdraw<NavigationWorld>(*navigation);
    services.Withdraw<PhysicsWorld>(*physics);
    services.Withdraw<PhysicsModule>(*this);
    sceneManager.changes().RemoveReader(changesReader);
}

void PhysicsModule::SyncTransforms()
{
    // Moving an object moves its children, so the walk goes down the whole subtree of each
    // reported object. The lambda receives itself as `self` because it cannot call itself by name.
    // If a parent and its child are both reported, the child's collider is listed twice, and the
    // second sync finds its pose unchanged.
    const auto collect = [this](const GameObject& object, const auto& self) -> void {
        // The first component is the transform.
        for (std::size_t i = 1; i < object.components().size(); ++i) {
            Component* component = object.components()[i].get();
            switch (PartOf(*component)) {
            case PhysicsPart::Collider:
                changedColliders.push_back(static_cast<Collider*>(component));
                break;
            case PhysicsPart::Body:
                changedBodies.push_back(static_cast<Rigidbody*>(component));
                break;
            case PhysicsPart::None:
                break;
            }
        }
        for (const Transform* child : object.transform().children()) {
            self(child->gameObject(), self);
        }
    };
    sceneManager.changes().Read(changesReader, [&collect](const GameObject& object) { collect(object, collect); });
    // Bodies first: colliders riding on a body keep their place on it.
    for (Rigidbody* body : changedBodies) {
        body->SyncPose(*physics);
    }
    for (Collider* collider : changedColliders) {
        collider->SyncPose(*physics);
    }
    // The lists hold raw pointers, valid only within this call. Clearing them keeps their capacity
    // for the next one.
    changedBodies.clear();
    changedColliders.clear();
}

PhysicsModule::PhysicsPart PhysicsModule::PartOf(Component& component)
{
    // The answer depends on the component's class alone, so it is looked up by type. The static
    // casts in SyncTransforms rely on it.
    return partsByType.Of(component.Type(), [&component] {
        return dynamic_cast<Collider*>(&component) != nullptr    ? PhysicsPart::Collider
               : dynamic_cast<Rigidbody*>(&component) != nullptr ? PhysicsPart::Body
                                                                 : PhysicsPart::None;
    });
}

// Null both for an id that is not registered and for one whose collider no longer exists.
Collider* PhysicsModule::ColliderOf(ColliderId id) const
{
    const auto found = collidersById.find(id.value);
    return found != collidersById.end() ? found->second.Get() : nullptr;
}

// The id is the key, so a collider needs its world id before it registers and must still have it
// when it unregisters.
void PhysicsModule::Register(Collider& collider) { collidersById[collider.physicsId().value] = collider; }

void PhysicsModule::Unregister(Collider& collider) { collidersById.erase(collider.physicsId().value); }

void PhysicsModule::Register(Rigidbody& body) { bodies.emplace_back(body); }

void PhysicsModule::Unregister(Rigidbody& body) { Remove(bodies, body); }

void PhysicsModule::Register(NavMeshAgent& agent) { agents.emplace_back(agent); }

void PhysicsModule::Unregister(NavMeshAgent& agent) { Remove(agents, agent); }

void PhysicsModule::Register(NavMeshObstacle& obstacle) { obstacles.emplace_back(obstacle); }

void PhysicsModule::Unregister(NavMeshObstacle& obstacle) { Remove(obstacles, obstacle); }

void PhysicsModule::Register(NavMeshSurface& surface) { surfaces.emplace_back(surface); }

void PhysicsModule::Unregister(NavMeshSurface& surface) { Remove(surfaces, surface); }

// Joins the data of the registered surfaces into one geometry and builds a single navigation mesh
// from it. With `wait` the call blocks and returns the result of the build; without it, Ok means
// only that the build has started, and Animate watches for its end.
Status PhysicsModule::RebuildNavigation(const NavBuildSettings& settings, bool wait)
{
    lastBuildSettings = settings;
    navigationBuildPending = false;
    NavGeometry geometry;
    ForEachLive(surfaces, [&geometry](const NavMeshSurface& surface) {
        const NavGeometry& data = surface.navigationData();
        const auto first = static_cast<std::uint32_t>(geometry.vertices.size());
        geometry.vertices.insert(geometry.vertices.end(), data.vertices.begin(), data.vertices.end());
        for (const std::uint32_t index : data.indices) {
            // Indices count from their own surface's first vertex. After a surface with 4
            // vertices, the next one's triangle 0, 1, 2 becomes 4, 5, 6.
            geometry.indices.push_back(first + index);
        }
    });
    // With no triangles left the old mesh is cleared, so agents do not keep walking on surfaces
    // that are gone.
    if (geometry.TriangleCount() == 0) {
        navigation->Clear();
        return Status::Ok();
    }
    if (Status started = navigation->StartBuild(geometry, settings); !started) {
        return started;
    }
    if (wait) {
        return navigation->WaitForBuild();
    }
    navigationBuildPending = true;
    return Status::Ok();
}

// The order matters: the step must start from current transforms, and the bodies are read back
// before the triggers so that callbacks see the poses the step produced.
void PhysicsModule::FixedStep()
{
    SyncTransforms();
    physics->Step(Time::fixedDeltaTime);
    ForEachLive(bodies, [this](Rigidbody& body) { body.ReadBack(*physics); });
    DeliverTriggers();
}

void PhysicsModule::Animate()
{
    // Every frame, fixed steps or not (a paused game has none): the scene's change feed keeps what this module
    // has not read, so reading it each frame keeps that to one frame's changes.
    SyncTransforms();
    const FrameStats::Timer timer(sceneManager.services().Find<FrameStats>(), FrameStats::Phase::Navigation,
                                  FrameStats::Phase::Animation);
    if (navigationBuildPending) {
        const NavBuildProgress progress = navigation->PollBuild();
        // Any state but Building ends the polling, so a failure is logged once and not on each
        // frame.
        navigationBuildPending = progress.state == NavBuildState::Building;
        if (progress.state == NavBuildState::Failed) {
            Log::Error("Navigation: the rebuilt navigation mesh failed");
        }
    }
    MoveAgents();
}

void PhysicsModule::DeliverTriggers()
{
    // Copied: a callback may change the world.
    const std::span<const TriggerEvent> current = physics->TriggerEvents();
    const std::vector<TriggerEvent> events(current.begin(), current.end());
    for (const TriggerEvent& event : events) {
        // User values are resolved into handles when the event's turn comes, because a callback
        // for an earlier event may have destroyed either collider.
        const Handle<Collider> trigger = Collider::FromUserValue(event.triggerUser);
        const Handle<Collider> other = Collider::FromUserValue(event.otherUser);
        const auto gone = [](const Handle<Collider>& collider) { return !collider || collider->IsPendingDestroy(); };
        if (gone(trigger) || gone(other)) {
            continue;
        }
        PhysicsEvents::Trigger(event.phase, trigger->gameObject(), *other);
        // Both objects hear of the contact, the trigger's first. Its callbacks may destroy either
        // collider, so both are checked again before the other side is told.
        if (!gone(trigger) && !gone(other)) {
            PhysicsEvents::Trigger(event.phase, other->gameObject(), *trigger);
        }
    }
}

// Obstacles and agents hand their state to the navigation world before it advances, and agents
// take their results after. This uses the frame's delta time, unlike the physics step with its
// fixed one.
void PhysicsModule::MoveAgents()
{
    ForEachLive(obstacles, [this](NavMeshObstacle& obstacle) { obstacle.SyncPose(*navigation); });
    ForEachLive(agents, [this](NavMeshAgent& agent) { agent.SyncPose(*navigation); });
    navigation->Update(sceneManager.time().deltaTime());
    ForEachLive(agents, [this](NavMeshAgent& agent) { agent.ReadBack(*navigation); });
}

} // namespace facility
