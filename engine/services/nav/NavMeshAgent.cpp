/*
 * Ties a scene object to an agent in the navigation world. OnEnable adds the agent and registers
 * the component, OnDisable undoes both, and in between SyncPose turns outside transform writes
 * into warps while ReadBack copies the agent's movement to the transform. Both share poseWatch,
 * which must be marked after each transform write made here, or the component's own movement would
 * look like a warp. Setters keep their value locally too, so it survives while no agent exists.
 */
#include "engine/services/nav/NavMeshAgent.hpp"

#include <array>

#include "engine/core/Log.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/nav/NavigationWorld.hpp"
#include "engine/services/physics/PhysicsModule.hpp"

namespace facility {

namespace {

// Size of the stack buffer in CalculatePath; a path with 300 corners would keep its first 256.
constexpr std::size_t maximumPathCorners = 256;

} // namespace

const ComponentType& NavMeshAgent::StaticType()
{
    static const ComponentType type = ComponentType::Define<NavMeshAgent>("NavMeshAgent");
    return type;
}

void NavMeshAgent::SetSpeed(float value)
{
    params.speed = value;
    ApplyParams();
}

void NavMeshAgent::SetAcceleration(float value)
{
    params.acceleration = value;
    ApplyParams();
}

void NavMeshAgent::SetAngularSpeed(float value)
{
    params.angularSpeed = value;
    ApplyParams();
}

void NavMeshAgent::SetStoppingDistance(float value)
{
    params.stoppingDistance = value;
    ApplyParams();
}

void NavMeshAgent::VisitFields(FieldVisitor& fields)
{
    fields.Field("speed", params.speed);
    fields.Field("angularSpeed", params.angularSpeed);
    fields.Field("acceleration", params.acceleration);
    fields.Field("stoppingDistance", params.stoppingDistance);
    fields.Field("radius", params.radius);
    fields.Field("height", params.height);
}

bool NavMeshAgent::SetDestination(const Vector3& target)
{
    // Kept even when the call answers false, so pathStatus tests the last target asked for.
    destinationValue = target;
    NavigationWorld* world = World();
    return world != nullptr && agent && world->SetDestination(agent, target);
}

void NavMeshAgent::SetIsStopped(bool value)
{
    stopped = value;
    if (NavigationWorld* world = World(); world != nullptr && agent) {
        world->SetStopped(agent, value);
    }
}

bool NavMeshAgent::Warp(const Vector3& position)
{
    NavigationWorld* world = World();
    if (world == nullptr || !agent || !world->Warp(agent, position)) {
        return false;
    }
    // Takes the position the world settled on, which need not be the exact point asked for.
    transform().SetPosition(world->GetAgentState(agent).position);
    poseWatch.Mark(transform());
    return true;
}

float NavMeshAgent::remainingDistance() const { return State().remainingDistance; }

Vector3 NavMeshAgent::velocity() const { return State().velocity; }

bool NavMeshAgent::hasPath() const { return State().hasPath; }

bool NavMeshAgent::pathPending() const { return State().pathPending; }

bool NavMeshAgent::isOnNavMesh() const { return State().isOnNavMesh; }

// Runs a new path search on each call; before any SetDestination the target is the zero point.
NavPathStatus NavMeshAgent::pathStatus() const
{
    NavMeshPath path;
    CalculatePath(destinationValue, path);
    return path.status;
}

bool NavMeshAgent::CalculatePath(const Vector3& target, NavMeshPath& path) const
{
    // Cleared first, so that an early return leaves an invalid, empty path and not the caller's
    // old one.
    path.corners.clear();
    path.status = NavPathStatus::Invalid;
    NavigationWorld* world = World();
    if (world == nullptr || !isOnNavMesh()) {
        return false;
    }
    std::array<Vector3, maximumPathCorners> corners{};
    const NavPathResult result = world->CalculatePath(State().position, target, corners);
    path.status = result.status;
    path.corners.assign(corners.begin(), corners.begin() + static_cast<std::ptrdiff_t>(result.cornerCount));
    // A partial path counts as success here.
    return result.status != NavPathStatus::Invalid;
}

void NavMeshAgent::SyncPose(NavigationWorld& world)
{
    if (!agent || !poseWatch.Changed(transform())) {
        return;
    }
    // Marked before the warp and whatever it answers, so a refused position is not tried again
    // until the transform is written once more.
    poseWatch.Mark(transform());
    world.Warp(agent, transform().position());
}

void NavMeshAgent::ReadBack(NavigationWorld& world)
{
    if (!agent) {
        return;
    }
    const NavAgentState state = world.GetAgentState(agent);
    // Without a mesh the transform keeps its own pose and is not marked, so a write made meanwhile
    // is still seen by SyncPose.
    if (!state.isOnNavMesh) {
        return;
    }
    if (state.position != transform().position()) {
        transform().SetPosition(state.position);
    }
    if (state.rotation != transform().rotation()) {
        transform().SetRotation(state.rotation);
    }
    poseWatch.Mark(transform());
}

void NavMeshAgent::OnEnable()
{
    PhysicsModule* module = scenes().services().Find<PhysicsModule>();
    if (module == nullptr || agent) {
        return;
    }
    NavigationWorld& world = module->navigationWorld();
    agent = world.AddAgent(params, transform().position(), transform().rotation());
    poseWatch.Mark(transform());
    module->Register(*this);
    // The new agent knows nothing of a stop asked for earlier, perhaps while disabled.
    if (stopped) {
        world.SetStopped(agent, true);
    }
    // The flag is not cleared on disable, so enabling again and again warns at most once per
    // component.
    if (!world.GetAgentState(agent).isOnNavMesh && !reportedOffMesh) {
        reportedOffMesh = true;
        Log::Warning("NavMeshAgent " + name() + ": no navigation mesh where it stands");
    }
}

void NavMeshAgent::OnDisable()
{
    PhysicsModule* module = scenes().services().Find<PhysicsModule>();
    if (module == nullptr || !agent) {
        return;
    }
    module->navigationWorld().RemoveAgent(agent);
    module->Unregister(*this);
    // An empty id makes the setters and State skip the world, and lets OnEnable add a new agent.
    agent = {};
}

NavigationWorld* NavMeshAgent::World() const
{
    PhysicsModule* module = scenes().services().Find<PhysicsModule>();
    return module != nullptr ? &module->navigationWorld() : nullptr;
}

NavAgentState NavMeshAgent::State() const
{
    const NavigationWorld* world = World();
    return world != nullptr && agent ? world->GetAgentState(agent) : NavAgentState{};
}

void NavMeshAgent::ApplyParams()
{
    if (NavigationWorld* world = World(); world != nullptr && agent) {
        world->SetAgentParams(agent, params);
    }
}

} // namespace facility
