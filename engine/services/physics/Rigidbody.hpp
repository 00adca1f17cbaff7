#pragma once

#include "engine/scene/Behaviour.hpp"
#include "engine/services/physics/PhysicsTypes.hpp"
#include "engine/services/physics/PoseWatch.hpp"

namespace facility {

class PhysicsModule;
class PhysicsWorld;

// How a push is given: a force acts over one fixed step, an impulse at once.
enum class ForceMode { Force, Impulse };

// Makes its object a body: the colliders on it and below it (up to another Rigidbody) move with it. A dynamic
// body falls and is pushed, and each fixed step writes its pose to the transform; a kinematic one follows its
// transform and pushes dynamic bodies out of the way. A body counts for trigger contacts either way.
class Rigidbody final : public Behaviour {
    FACILITY_COMPONENT(Rigidbody)

    [[nodiscard]] float mass() const { return settings.mass; }
    void SetMass(float value);
    [[nodiscard]] bool isKinematic() const { return settings.isKinematic; }
    void SetIsKinematic(bool value);
    [[nodiscard]] bool useGravity() const { return settings.useGravity; }
    void SetUseGravity(bool value);
    // Continuous collision detection, so a fast body does not pass through thin walls.
    [[nodiscard]] bool continuous() const { return settings.continuous; }
    void SetContinuous(bool value);
    // Freezes movement and turning both.
    void FreezeAll(bool value);

    void VisitFields(FieldVisitor& fields) override;

    [[nodiscard]] Vector3 velocity() const;
    void SetVelocity(const Vector3& value);
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    void Sleep();
    void WakeUp();
    [[nodiscard]] bool IsSleeping() const;

    // Engine side.
    [[nodiscard]] BodyId bodyId() const { return body; }
    // Takes the transform's pose when it changed since the last time (a teleport for a dynamic body).
    void SyncPose(PhysicsWorld& world);
    // After a step: a dynamic body writes where it went to its transform.
    void ReadBack(PhysicsWorld& world);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    [[nodiscard]] PhysicsModule* Module() const;
    void ApplySettings();

    BodySettings settings;
    BodyId body;
    PoseWatch poseWatch;
};

} // namespace facility
