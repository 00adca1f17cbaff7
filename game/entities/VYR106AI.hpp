#pragma once

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "game/interfaces/PlayerBodyUser.hpp"

namespace facility {

class AudioSource;
class GameObject;

// The VYR-106 entity: it waits below the facility, rises under the player and hunts. Its waiting, rising and
// chase ticks come with the entity; what others set and call on it is here.
class VYR106AI final : public Behaviour, public PlayerBodyUser {
    FACILITY_COMPONENT(VYR106AI)

    bool captured = false;   // contained: the waiting countdown stands still
    bool gotoplayer = false; // risen and hunting
    bool timing = false;     // the rise countdown runs
    float towalk = 7.0F;     // seconds after rising before it walks
    int waitTime = 0;        // one-second ticks before the next rise
    float speed = 2.0F;      // the straight-line chase speed
    Handle<AudioSource> aud;
    Handle<GameObject> Player;

    void VisitFields(FieldVisitor& fields) override;

    // Back to waiting: no chase, no countdown, its sound stopped, a new wait of 720 to 899 ticks, parked far
    // outside the level with its navigation agent off.
    void stop();

    void TakePlayerBody(GameObject* body) override;
};

} // namespace facility
