#pragma once

#include <cstdint>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

class AudioSource;
class DoorScript;
class EXIT1;
class GameObject;
class Transform;

// The approach volumes of Gate B, told apart by `Trigger`: 1 a guard who fires at the player standing in it,
// 2 the start volume that shuts the door behind the player and starts the finale, 3 the one that shows the sky.
class EXIT1Trigger final : public Behaviour {
    FACILITY_COMPONENT(EXIT1Trigger)

    std::int32_t Trigger = 0;
    Handle<AudioSource> Siren;
    Handle<GameObject> rot1; // the circling pivot, with the helicopter on it or below
    Handle<DoorScript> door1;
    Handle<EXIT1> exit1_event;
    Handle<GameObject> guard; // an animator and a sound source
    Handle<Transform> player;
    bool shoot = false;

    static constexpr int Guard = 1;
    static constexpr int Start = 2;
    static constexpr int Sky = 3;
    static constexpr double ShotSeconds = 0.1;
    static constexpr float HitChance = 0.1F;

    void VisitFields(FieldVisitor& fields) override;

    void RunTrigger1();
    void RunTrigger2();
    void RunTrigger3();
    // One shot of the guard while `shoot` is on; the next follows by name 0.1 s later.
    void FakeShoot();

protected:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void DisableOwnVolume();
};

} // namespace facility
