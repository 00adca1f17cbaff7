#pragma once

#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "game/interfaces/MusicRequests.hpp"

namespace facility {

class AudioSource;

// The music controller, one in the game scene; the ending screen destroys its object to silence the music. A
// request fades the current track out over 2 s in the physics step, then starts the new one from the music list.
// The VYR-178 spectacles override the music and return to the track remembered meanwhile.
class Ambience final : public Behaviour, public MusicRequests {
    FACILITY_COMPONENT(Ambience)

    // One entry of the music list: the track name callers ask for, and the part of a clip name of the sound
    // table's `Music` list that plays for it.
    struct AmbienceClips {
        std::string name;
        std::string fileName;

        void VisitFields(FieldVisitor& fields)
        {
            fields.Field("name", name);
            fields.Field("fileName", fileName);
        }
    };

    std::vector<AmbienceClips> ambience;
    // The music source; the audio source of its own object unless the scene names one. It loops.
    Handle<AudioSource> aud;
    // The track asked for last.
    std::string play;
    // Seconds left of the fade.
    float tt = 2.0F;
    // A fade runs.
    bool ttt = false;
    // The track to go back to when the spectacles come off.
    std::string oldPlay;
    bool vyr178 = false;

    static constexpr float FadeSeconds = 2.0F;

    void VisitFields(FieldVisitor& fields) override;

    void WhatPlay(const std::string& wtplay) override;
    // Starts `pl` now (`can`), or fades to it.
    void ChangeMusic(bool can, const std::string& pl);
    void Stop() override;
    void VYR178Start() override;
    void VYR178Stop() override;

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    void StartFade();
    [[nodiscard]] AudioSource* Source() const;
};

} // namespace facility
