#pragma once

#include <string>

#include "engine/scene/Behaviour.hpp"

namespace facility {

struct GameModSounds;

// Gives the audio source on its object one sound from the sound table when the object starts, then removes
// itself: a room ambience, a music track or an alarm by part of its name, the breach alarm, or (on a
// checkpoint door) the lock-room siren the door sounds at its first opening.
class LoadSound final : public Behaviour {
    FACILITY_COMPONENT(LoadSound)

    enum soundType { RoomAmbience = 1, Music = 2, Alarm = 3, Checkpoint = 4, Alarm1 = 5 };

    // A soundType; any other value gives no sound.
    int type = 0;
    std::string name;

    void VisitFields(FieldVisitor& fields) override;

protected:
    void Start() override;

private:
    void Give(const GameModSounds& sounds, const std::string& extension);
    void PlayEveryWholeAlarm(const GameModSounds& sounds, const std::string& extension);
    void SetDoorSiren(const GameModSounds& sounds);
};

} // namespace facility
