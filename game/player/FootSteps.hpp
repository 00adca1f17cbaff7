#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/services/audio/AudioClip.hpp"

namespace facility {

// The footstep sound, on the camera-motion object: the floor's texture under the player picks the list
// (metal, pocket dimension, forest or plain, the running lists while the sprint toggle is on).
class FootSteps final : public Behaviour {
    FACILITY_COMPONENT(FootSteps)

    using ClipList = std::vector<Handle<AudioClip>>;

    ClipList defaultStep;
    ClipList metal;
    ClipList forest;
    ClipList PD;
    ClipList defaultRunStep;
    ClipList runMetal;
    // The texture name of the floor last found under the player.
    std::string type;

    void VisitFields(FieldVisitor& fields) override;

    // One footstep.
    void Play();
    // The list a floor texture plays while running or walking.
    [[nodiscard]] const ClipList& StepsFor(const std::string& floorTexture, bool running) const;

protected:
    void Start() override;

private:
    // The main texture of the floor straight below, when the floor is a textured mesh.
    [[nodiscard]] std::optional<std::string> FloorTexture() const;
};

} // namespace facility
