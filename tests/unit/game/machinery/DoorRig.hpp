#pragma once

// A few doors built in code for the door tests: the hub with its three door clips, a map root above the layout
// generator, and the standard door controller of the animation library.
#include <memory>
#include <string>

#include "engine/scene/SceneManager.hpp"
#include "engine/services/anim/AnimationModule.hpp"
#include "engine/services/anim/Animator.hpp"
#include "engine/services/audio/AudioClip.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/audio/NullAudioService.hpp"
#include "game/machinery/DoorScript.hpp"
#include "tests/support/HeadlessEngine.hpp"

namespace facility {
class RoomTemplates;
}

namespace facility::test {

struct DoorRig {
    HeadlessEngine engine;
    SceneManager& scenes = engine.scenes();
    AnimationModule animation{scenes};
    NullAudioService audio;
    AudioClip keyentered{audio, AudioClipId{1}, {"keyentered"}};
    AudioClip keyfailed{audio, AudioClipId{2}, {"keyfailed"}};
    AudioClip pressed{audio, AudioClipId{3}, {"pressed"}};
    RoomTemplates* hub = nullptr;
    GameObject* mapRoot = nullptr;

    DoorRig();
    ~DoorRig();
    DoorRig(const DoorRig&) = delete;
    DoorRig& operator=(const DoorRig&) = delete;

    // A standard door with its sound source; it starts in the next frame.
    DoorScript& Door(const std::string& name, const Vector3& position = Vec3::zero);

    // The door's animator state, and the clip its own source was given last.
    [[nodiscard]] static std::string State(const DoorScript& door);
    [[nodiscard]] static std::string Clip(const DoorScript& door);
};

} // namespace facility::test
