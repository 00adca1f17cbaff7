#pragma once

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/services/audio/AudioClip.hpp"
#include "engine/services/audio/AudioSource.hpp"

namespace facility {

// A zone's looping ambience with a one-time sting: the first of its three zone flags found set starts that
// zone's loop, after the sting of the zone when the zone has one and it has not played. The flags are set in
// the scene or by an animation, never by the game's code. It plays at most one ambience in its life.
class ZoneAmbient final : public Behaviour {
    FACILITY_COMPONENT(ZoneAmbient)

    Handle<AudioClip> Zone1;
    Handle<AudioClip> Zone2;
    Handle<AudioClip> Zone3;
    Handle<AudioClip> ToZone2;
    Handle<AudioClip> ToZone3;
    bool lcz = false;
    bool hcz = false;
    bool ez = false;
    bool ToZoneplayed1 = false; // the zone-2 sting has played
    bool ToZoneplayed2 = false; // the zone-3 sting has played
    Handle<AudioSource> audios; // the looping ambience
    Handle<AudioSource> audio2; // the stings
    bool played = false;

    void VisitFields(FieldVisitor& fields) override;

protected:
    void Update() override;

private:
    void Sting(const Handle<AudioClip>& sting, bool& stingPlayed);
    void Loop(const Handle<AudioClip>& ambience);
};

} // namespace facility
