/*
 * Polls the zone flags on every update until one is set, then starts the matching clips. Update
 * chooses the zone, Sting puts the transition clip on audio2, and Loop puts the ambience on audios
 * and sets played, which turns each later Update into an early return.
 */
#include "game/facility/ZoneAmbient.hpp"

namespace facility {

const ComponentType& ZoneAmbient::StaticType()
{
    static const ComponentType type = ComponentType::Define<ZoneAmbient>("ZoneAmbient");
    return type;
}

void ZoneAmbient::VisitFields(FieldVisitor& fields)
{
    fields.Field("Zone1", Zone1);
    fields.Field("Zone2", Zone2);
    fields.Field("Zone3", Zone3);
    fields.Field("ToZone2", ToZone2);
    fields.Field("ToZone3", ToZone3);
    fields.Field("lcz", lcz);
    fields.Field("hcz", hcz);
    fields.Field("ez", ez);
    fields.Field("ToZoneplayed1", ToZoneplayed1);
    fields.Field("ToZoneplayed2", ToZoneplayed2);
    fields.Field("audios", audios);
    fields.Field("audio2", audio2);
    fields.Field("played", played);
}

void ZoneAmbient::Update()
{
    if (played) {
        return;
    }
    // The order decides when several flags are set: with lcz and hcz both true, Zone1 loops and no
    // sting plays.
    if (lcz) {
        Loop(Zone1);
    } else if (hcz) {
        Sting(ToZone2, ToZoneplayed1);
        Loop(Zone2);
    } else if (ez) {
        Sting(ToZone3, ToZoneplayed2);
        Loop(Zone3);
    }
}

void ZoneAmbient::Sting(const Handle<AudioClip>& sting, bool& stingPlayed)
{
    if (stingPlayed) {
        return;
    }
    if (AudioSource* source = audio2.Get()) {
        source->clip = sting;
        source->Play();
    }
    stingPlayed = true;
}

void ZoneAmbient::Loop(const Handle<AudioClip>& ambience)
{
    if (AudioSource* source = audios.Get()) {
        source->clip = ambience;
        source->loop = true;
        source->Play();
    }
    // Set even when audios is empty, so a missing source is not retried on later updates.
    played = true;
}

} // namespace facility
