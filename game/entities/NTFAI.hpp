#pragma once

#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/services/audio/AudioClip.hpp"

namespace facility {

class AudioSource;
class Camera;
class GameObject;
class NavMeshAgent;

// The older, simpler squad member: it walks between the VYR-173 relocation points, opens the doors within 16,
// spots the entity by a ray alone, sends the whole squad to it, keeps calling out blinks until a 1 in 15 draw
// contains it, and then drags it along behind itself. It fires at the player in view without hurting them. No
// shipped template carries it.
class NTFAI final : public Behaviour {
    FACILITY_COMPONENT(NTFAI)

    static constexpr float Reached = 0.5F;
    static constexpr float JoinReach = 5.0F;
    static constexpr float DoorReach = 16.0F;
    static constexpr float SightRange = 15.0F;
    static constexpr float CarryGap = 2.0F;
    static constexpr float CarrySpeed = 3.0F;
    static constexpr const char* CapturedName = "VYR173_Captured";

    std::string walk;
    std::string stay;
    Handle<AudioSource> shootSource;
    Handle<AudioSource> voiceSource;
    Handle<AudioClip> VYR173DetectedClip;
    Handle<AudioClip> VYR173CapturedClip;
    Handle<AudioClip> Blink;
    Handle<AudioClip> siren;
    std::vector<Handle<GameObject>> waypoints;
    std::vector<Handle<NTFAI>> ntf;
    Handle<GameObject> current;
    bool checking = false;
    bool rayDetect = false;
    bool moveto173 = false;
    bool VYR173Detected = false;
    bool VYR173OnMe = false;
    bool VYR173Captured = false;
    bool PlayerDetected = false;
    Handle<GameObject> VYR173;
    Handle<GameObject> Player;
    Handle<Camera> cam;
    Handle<NavMeshAgent> agent;

    void VisitFields(FieldVisitor& fields) override;

    void StartInv();
    void Check();
    void WT();
    void Restart();
    void CheckDoors();

protected:
    void Start() override;
    void Update() override;

private:
    void Walk();
    void Carry();
    void CallTheSquad();
    void Look();
    void LookForPlayer();
    Routine Blinking();
    Routine Fire();
    void Contain();
    void Say(const Handle<AudioClip>& clip);
    [[nodiscard]] const GameObject* FirstHit(const Vector3& target) const;
};

} // namespace facility
