#pragma once

#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/services/audio/AudioClip.hpp"

namespace facility {

class AudioSource;

// The breach alarm in the start room (the object tagged "start"): an alarm loop and, 2 s after the breach, a
// chain of alarm voice clips, one of which shakes the camera hard. It removes itself when the chain has run out;
// the player walking into its volume silences the loop while the voices go on.
class StartBreachAlarm2 final : public Behaviour {
    FACILITY_COMPONENT(StartBreachAlarm2)

    // The voice clips still to play, in order: the sound table's `Alarm2SFX`, copied when it starts.
    std::vector<Handle<AudioClip>> Alarm2;
    Handle<AudioSource> source;
    Handle<AudioSource> alarmSource;

    static constexpr double ChainDelay = 2.0;
    static constexpr double ShakeDelay = 1.8;
    static constexpr float ShakeAmount = 10.0F;

    void VisitFields(FieldVisitor& fields) override;

    // The breach.
    void Play();

protected:
    // Copies the voices and gives the loop its clip; Awake, so that a breach right after the level is built
    // finds them.
    void Awake() override;
    void OnTriggerEnter(Collider& other) override;

private:
    Routine VoiceChain();
    Routine Shake();
};

} // namespace facility
