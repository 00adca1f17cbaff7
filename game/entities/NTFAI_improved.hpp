#pragma once

#include <optional>
#include <vector>

#include "engine/core/Bounds.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/services/audio/AudioClip.hpp"

namespace facility {

class Animation;
class AudioSource;
class Camera;
class GameObject;
class NTFWayPoint;
class NavMeshAgent;
class Transform;
class VYR173AI;
class Zombie049AI;

// One member of the task-force squad (its object is tagged "MTF1"), an agent on the navigation mesh. It patrols
// the waypoint markers, looks around now and then, opens the doors it comes near, freezes and boxes the VYR-173
// entity when it sees it, shoots the VYR-049 zombies that come into its reach and shoots the player on sight. The
// squad template is authored with every member switched off until the squad arrives; its switched-on state is
// saved as `activated`.
class NTFAI_improved final : public Behaviour {
    FACILITY_COMPONENT(NTFAI_improved)

    static constexpr float PatrolSpeed = 3.5F;
    static constexpr float FleeSpeed = 7.0F;
    static constexpr float SightRange = 15.0F;
    static constexpr float ZombieReach = 10.0F;
    static constexpr float BoxingReach = 6.0F;
    static constexpr float DoorReach = 8.0F;
    static constexpr int ShotsPerZombie = 11;

    int number = 0; // the member's index; the restore numbers the members in the order of the save
    Handle<AudioSource> shootSource;
    Handle<AudioSource> voiceSource;
    Handle<AudioClip> Blink;
    Handle<AudioClip> siren;
    Handle<AudioClip> shootClip;
    std::vector<Handle<AudioClip>> targetTerminated;
    std::vector<Handle<NTFWayPoint>> waypoints;
    Handle<GameObject> waypoint; // a marker, the VYR-173 entity or the player
    Handle<GameObject> player;
    Handle<Transform> secondPoint;
    Handle<GameObject> vyr173;
    bool playerDetected = false;
    bool vyr173Detected = false; // walking to the VYR-173 entity to box it
    bool vyr173OnMe = false;     // this member will carry the box
    bool vyr173Captured = false;
    bool shooting = false;
    std::vector<Handle<NTFAI_improved>> ntf; // the squad as it stood when this member started
    Handle<NavMeshAgent> agent;
    Handle<Camera> cam; // the member's field of view: a frustum, never drawn
    Handle<Animation> anim;
    Handle<GameObject> flash;
    int myRandom = 0; // decides who keeps the box
    int times = 0;
    int needTimes = 0;
    int rotatingTimes = 0; // 1 to 4: looking around
    Vector3 toLook{0.0F, 0.0F, 1.0F};
    std::vector<Handle<Zombie049AI>> zombiesDetected;
    Handle<Zombie049AI> currentZombie;
    int zombTimes = 0;

    void VisitFields(FieldVisitor& fields) override;

    void Move();
    void NTFUpdate();
    void PlayerDetect();
    void GoToVYR173();
    Routine vyr173wait(double seconds);
    void VYR173Captured();
    void VYR0492StartShoot();
    Routine shoot();
    void PlayerFix();
    void DoorUpdate();
    // Says the clip and runs to a marker 10 to 75 away (the nearest when none is).
    void RunFromVYR(const Handle<AudioClip>& clip);

protected:
    void Start() override;
    void Update() override;

private:
    void FindScene();
    void LookAround();
    void Patrol();
    void SeeVYR173();
    void SeeZombies();
    void SeePlayer();
    void Box();
    [[nodiscard]] bool ShotAtPlayer();
    void StartShooting();
    void Say(const Handle<AudioClip>& clip);
    void Fade(const char* clip);
    void StopAgent(bool stop);
    void CameraOn(bool on);
    [[nodiscard]] bool InView(const Bounds& bounds) const;
    [[nodiscard]] const GameObject* FirstHitObject(const Vector3& target) const;
    [[nodiscard]] bool HitTagged(const Vector3& target, std::string_view tag) const;
    [[nodiscard]] std::optional<Bounds> PlayerBounds() const;
    [[nodiscard]] VYR173AI* Entity() const;
    void TurnTowards(const Vector3& direction, float rate);
};

} // namespace facility
