#pragma once

#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

class AudioSource;
class GameObject;
class ParticleSystem;
class RotateObject;
class Transform;

// A helicopter over Gate B: it flies straight to its target point, keeps its nose toward a look point (or the
// player), now and then hops to another of its points, and on order crashes or turns back.
class Apache final : public Behaviour {
    FACILITY_COMPONENT(Apache)

    Handle<AudioSource> Propeller;
    bool PlayerDetected = false;
    bool WayGG = false;
    bool lookAtPlayer = false;
    Handle<Transform> Way;
    Handle<GameObject> Player;
    Handle<GameObject> LookPoint;
    std::vector<Handle<GameObject>> points;
    float speed = 1.5F;
    Handle<GameObject> PointCrash;
    Handle<RotateObject> rotate;
    Handle<ParticleSystem> smoke;
    Handle<Transform> returnPoint;

    // Below the helicopter, where its nose points at.
    static constexpr float LookBelow = 8.0F;
    static constexpr float TurnRate = 3.0F;
    static constexpr float Arrived = 1.0F;
    // One chance in 499 each frame of a hop to another point.
    static constexpr int HopOutcomes = 500;
    static constexpr int HopOutcome = 3;
    static constexpr float HopSpeedMin = 1.5F;
    static constexpr float HopSpeedMax = 4.0F;
    static constexpr float CrashSpeed = 14.0F;
    static constexpr float ReturnSpeed = 5.0F;

    void VisitFields(FieldVisitor& fields) override;

    // Stops watching the player: the nose follows the look point and the hops begin.
    void ChangeLook();
    // Spins and falls to the crash point.
    void Crash();
    // Flies off to the return point, no longer turning.
    void Return();

protected:
    void Start() override;
    void Update() override;

private:
    void Fly();
    void TurnToward(const Vector3& point);
    void MaybeHop();
};

} // namespace facility
