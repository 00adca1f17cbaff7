#pragma once

#include "engine/scene/Behaviour.hpp"

namespace facility {

// The breach alarm on the start room (the object tagged "start"), started when play begins without the opening
// sequence.
class StartBreachAlarm2 final : public Behaviour {
    FACILITY_COMPONENT(StartBreachAlarm2)

    // Plays the alarm source on this object when it has one. The scripted announcement and the alarm sequence
    // 2 s later come with the breach ambience.
    void Play();
};

} // namespace facility
