/*
 * Runs the background music of the game scene as a small state machine over `play`, `tt` and
 * `ttt`. A request stores the track name and starts a fade; the physics step lowers the volume
 * and, once the time is up, has `ChangeMusic` swap the clip and restore the volume. While `vyr178`
 * is set, requests only update `oldPlay`, which `VYR178Stop` fades to.
 */
#include "game/machinery/Ambience.hpp"

#include "engine/core/Time.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "game/content/GameModSounds.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/machinery/DoorNeighbours.hpp"

namespace facility {

namespace {

// The one track that is not music: a room's own ambience loop.
constexpr std::string_view RoomAmbienceTrack = "895";
constexpr std::string_view SpectaclesTrack = "178";
// Brings the fade time to a volume: the 2 s at the start give 2.0 * 0.5 = 1.0, and 1 s left gives
// 0.5.
constexpr float FadeVolumePerSecond = 0.5F;

} // namespace

const ComponentType& Ambience::StaticType()
{
    static const ComponentType type = ComponentType::Define<Ambience>("Ambience");
    return type;
}

void Ambience::VisitFields(FieldVisitor& fields)
{
    fields.Field("ambience", ambience);
    fields.Field("aud", aud);
    fields.Field("play", play);
    fields.Field("tt", tt);
    fields.Field("ttt", ttt);
    fields.Field("oldPlay", oldPlay);
    fields.Field("vyr178", vyr178);
}

void Ambience::Start()
{
    if (!aud) {
        aud = GetComponent<AudioSource>();
    }
    if (AudioSource* music = aud.Get()) {
        music->loop = true;
    }
}

AudioSource* Ambience::Source() const { return aud ? aud.Get() : GetComponent<AudioSource>(); }

void Ambience::WhatPlay(const std::string& wtplay)
{
    if (wtplay == play || vyr178) {
        oldPlay = wtplay;
        return;
    }
    play = wtplay;
    StartFade();
}

void Ambience::StartFade()
{
    // A request during a fade begins the 2 s again, and just the latest `play` is started at the
    // end.
    tt = FadeSeconds;
    ttt = true;
}

void Ambience::FixedUpdate()
{
    if (!ttt) {
        return;
    }
    tt -= Time::fixedDeltaTime;
    if (AudioSource* music = Source()) {
        music->volume = tt * FadeVolumePerSecond;
    }
    if (tt <= 0.0F) {
        // Cleared before the change, so the next physics step leaves the restored volume alone.
        ttt = false;
        ChangeMusic(true, play);
    }
}

void Ambience::ChangeMusic(bool can, const std::string& pl)
{
    play = pl;
    if (!can) {
        StartFade();
        return;
    }
    AudioSource* music = Source();
    if (music == nullptr) {
        return;
    }
    // The fade left the volume near 0. It is restored before the lookups, so a missing sound table
    // or track lets the old clip go on at full volume.
    music->volume = 1.0F;
    const GameModSounds* sounds = DoorNeighbours::Sounds();
    if (sounds == nullptr) {
        return;
    }
    if (pl == RoomAmbienceTrack) {
        music->clip = LoadFiles::GetClip(sounds->RoomAmbience, RoomAmbienceTrack);
        music->Play();
        return;
    }
    // The last entry of that name wins; without one the clip that played goes on.
    for (const AmbienceClips& entry : ambience) {
        if (entry.name == pl) {
            music->clip = LoadFiles::GetClip(sounds->Music, entry.fileName);
            music->Play();
        }
    }
}

void Ambience::Stop()
{
    if (AudioSource* music = Source()) {
        music->Stop();
    }
}

void Ambience::VYR178Start()
{
    vyr178 = true;
    play = SpectaclesTrack;
    StartFade();
}

void Ambience::VYR178Stop()
{
    if (!vyr178) {
        return;
    }
    vyr178 = false;
    play = oldPlay;
    StartFade();
}

} // namespace facility
