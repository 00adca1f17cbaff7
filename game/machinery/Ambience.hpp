#pragma once

#include <string>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "game/interfaces/MusicRequests.hpp"

namespace facility {

class AudioSource;

// The music controller, one in the game scene; the ending screen destroys its object to silence the music.
class Ambience final : public Behaviour, public MusicRequests {
    FACILITY_COMPONENT(Ambience)

    // The music source; the audio source of its own object unless the scene names one. It loops.
    Handle<AudioSource> aud;
    // The track asked for last, such as "zone2" from a zone border. Playing it, with the track list and the
    // fades, comes with the music controller's own behaviour; until then the request is only kept.
    std::string requestedTrack;

    void VisitFields(FieldVisitor& fields) override;

    void WhatPlay(const std::string& name) override;
    void Stop() override;

protected:
    void Start() override;
};

} // namespace facility
