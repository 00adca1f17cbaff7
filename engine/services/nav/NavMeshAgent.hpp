#pragma once

#include "engine/scene/Behaviour.hpp"
#include "engine/services/nav/NavMeshPath.hpp"
#include "engine/services/nav/NavTypes.hpp"
#include "engine/services/physics/PoseWatch.hpp"

namespace facility {

class NavigationWorld;

// Walks its object over the navigation mesh toward a destination, avoiding other agents. It is placed on the
// mesh when enabled (within 2 units of where it stands); an agent that finds no mesh stays where it is, and
// SetDestination then answers false. Agents move in the animation phase with scaled time; writing the
// transform of an agent is a warp.
class NavMeshAgent final : public Behaviour {
    FACILITY_COMPONENT(NavMeshAgent)

    [[nodiscard]] float speed() const { return params.speed; }
    void SetSpeed(float value);
    [[nodiscard]] float acceleration() const { return params.acceleration; }
    void SetAcceleration(float value);
    [[nodiscard]] float angularSpeed() const { return params.angularSpeed; }
    void SetAngularSpeed(float value);
    [[nodiscard]] float stoppingDistance() const { return params.stoppingDistance; }
    void SetStoppingDistance(float value);
    [[nodiscard]] float radius() const { return params.radius; }
    [[nodiscard]] float height() const { return params.height; }

    void VisitFields(FieldVisitor& fields) override;

    // False when the agent is not on the mesh or no path leads toward the point.
    bool SetDestination(const Vector3& target);
    [[nodiscard]] Vector3 destination() const { return destinationValue; }
    [[nodiscard]] bool isStopped() const { return stopped; }
    void SetIsStopped(bool value);
    // Moves the agent to the point on the mesh at once; false (and no move) when there is no mesh there.
    bool Warp(const Vector3& position);
    [[nodiscard]] float remainingDistance() const;
    [[nodiscard]] Vector3 velocity() const;
    [[nodiscard]] bool hasPath() const;
    [[nodiscard]] bool pathPending() const;
    [[nodiscard]] bool isOnNavMesh() const;
    // Of a path from here to the destination.
    [[nodiscard]] NavPathStatus pathStatus() const;
    // A path from here to `target`; false when it is invalid.
    bool CalculatePath(const Vector3& target, NavMeshPath& path) const;

    // Engine side: a transform written since the last look is a warp; after the agents moved, the transform
    // follows the agent.
    void SyncPose(NavigationWorld& world);
    void ReadBack(NavigationWorld& world);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    [[nodiscard]] NavigationWorld* World() const;
    [[nodiscard]] NavAgentState State() const;
    void ApplyParams();

    NavAgentParams params;
    NavAgentId agent;
    Vector3 destinationValue = Vec3::zero;
    bool stopped = false;
    bool reportedOffMesh = false;
    PoseWatch poseWatch;
};

} // namespace facility
