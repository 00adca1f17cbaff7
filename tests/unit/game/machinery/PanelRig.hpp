#pragma once

// The door rig with what the buttons, panels, levers and ambience around the doors need as well: sound that
// reaches a recording audio service, physics for the trigger volumes, the content registry with a sound table of
// named stand-in clips, and the player's body (tagged "Player", with its sound source and a character
// controller) standing far from everything.
#include <memory>
#include <string>
#include <vector>

#include "engine/services/audio/AudioModule.hpp"
#include "engine/services/physics/PhysicsModule.hpp"
#include "game/content/GameModSounds.hpp"
#include "tests/unit/game/machinery/DoorRig.hpp"

namespace facility {
class LoadFiles;
}

namespace facility::test {

struct PanelRig : DoorRig {
    AudioModule sound{scenes, audio};
    PhysicsModule physics;
    std::vector<std::unique_ptr<AudioClip>> clips;
    LoadFiles* content = nullptr;
    GameObject* body = nullptr;

    static constexpr Vector3 FarAway{200.0F, 0.0F, 0.0F};

    PanelRig();
    ~PanelRig();
    PanelRig(const PanelRig&) = delete;
    PanelRig& operator=(const PanelRig&) = delete;

    [[nodiscard]] GameModSounds& sounds();
    // A stand-in clip of that name and length, kept alive by the rig.
    Handle<AudioClip> Clip(const std::string& name, float seconds = 0.1F);
    [[nodiscard]] std::vector<Handle<AudioClip>> Clips(const std::vector<std::string>& names);
    // The clip names of every one-shot played so far, and of every source started with Play.
    [[nodiscard]] std::vector<std::string> OneShots() const;
    [[nodiscard]] std::vector<std::string> Plays() const;
    // The body goes there, and a few physics steps pass so its trigger contacts are delivered.
    void MoveBody(const Vector3& position);
};

} // namespace facility::test
