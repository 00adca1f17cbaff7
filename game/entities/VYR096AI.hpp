#pragma once

#include <string>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/services/audio/AudioClip.hpp"

namespace facility {

class Animation;
class AudioSource;
class NavMeshAgent;

// The VYR-096 entity: triggered by a look at its face, it then runs at the player. Both flags travel in the
// saved game.
class VYR096AI final : public Behaviour {
    FACILITY_COMPONENT(VYR096AI)

    bool angeredBool = false;
    bool runBool = false;
    Handle<AudioSource> main;        // its idle music and trigger sounds
    Handle<AudioSource> chaseSource; // the chase loop
    Handle<AudioClip> music;         // the idle music
    std::string idle;                // the sitting clip of `animation`
    Handle<Animation> animation;
    Handle<NavMeshAgent> agent;

    void VisitFields(FieldVisitor& fields) override;

    // Running sets `runBool`; angered without running sets `angeredBool`; neither does nothing. The animations,
    // the sounds and the run 29 s after a trigger come with the entity.
    void ChangeState(bool angered, bool run);
};

} // namespace facility
