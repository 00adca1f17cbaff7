#pragma once

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/services/audio/AudioClip.hpp"

namespace facility {

class SceneManager;

// How a squad member treats the doors it passes.
struct SquadDoorRule {
    // Doors nearer than this are opened.
    float reach = 0.0F;
    // The VYR-860 door stays as it is.
    bool sparesVyr860Door = false;
    // The door and its animator are switched on before it is opened.
    bool switchesOn = false;
};

// Opens, the squad's way and sounding `siren`, every door of the scene that `rule` lets a member at `position`
// open.
void OpenSquadDoors(SceneManager& scenes, const Vector3& position, const SquadDoorRule& rule,
                    const Handle<AudioClip>& siren);

} // namespace facility
