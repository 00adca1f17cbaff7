#pragma once

#include "engine/scene/Behaviour.hpp"

namespace facility {

// The ambience after the breach, on the object named "StartBreachSounds". It is authored switched off; play
// switches it on at the first tap without the opening sequence. The ending screen cancels its timed calls, which
// stops it for good. The zone ambience and broadcasts it then plays come with the breach ambience itself.
class StartBreachSounds final : public Behaviour {
    FACILITY_COMPONENT(StartBreachSounds)
};

} // namespace facility
