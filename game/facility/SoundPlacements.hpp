#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/scene/ContentLoader.hpp"

namespace facility {

class SceneManager;

// One sound the built-in content gives a template through a `LoadSound`: the template, the object below its root
// that carries the component (with the audio source it plays on, or the door it gives its siren), and the
// component's `type` and `name`.
struct SoundPlacement {
    std::string_view templateName;
    std::string_view object;
    int type = 0;
    std::string_view name;
};

// Every `LoadSound` the built-in templates carry: the ambience of the rooms and tunnels, the warhead room's
// alarm, the rumble of the VYR-106 chamber and the lock-room siren of the checkpoint doors.
std::span<const SoundPlacement> SoundPlacements();

// Proves that every placement is in the loaded templates: the object exists, carries a `LoadSound` of that type
// and name, and the audio source it plays on (a door, for the siren). `scenes` holds the loaded templates.
std::vector<ContentProblem> CheckSoundPlacements(const SceneManager& scenes);

} // namespace facility
