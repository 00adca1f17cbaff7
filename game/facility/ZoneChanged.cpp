#include "game/facility/ZoneChanged.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/audio/ObjectSound.hpp"
#include "engine/services/physics/Collider.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/interfaces/MusicRequests.hpp"
#include "game/player/Health.hpp"

namespace facility {

namespace {

constexpr std::string_view PlayerTag = "Player";
// The heavy zone as the room entry volumes write it.
constexpr int HeavyContainmentZone = 1;

} // namespace

const ComponentType& ZoneChanged::StaticType()
{
    static const ComponentType type = ComponentType::Define<ZoneChanged>("ZoneChanged").Method("pl", &ZoneChanged::pl);
    return type;
}

void ZoneChanged::VisitFields(FieldVisitor& fields) { fields.Field("zone", zone); }

// The border's zone is stored as it is (2 and 3) until the next room entry writes its own numbering, so walking
// back through the border the player just crossed plays its sound again.
void ZoneChanged::OnTriggerEnter(Collider& other)
{
    RoomTemplates* hub = RoomTemplates::instance.Get();
    if (!other.CompareTag(PlayerTag) || hub == nullptr || hub->PlayerZone + 1 == zone) {
        return;
    }
    if (MusicRequests* music = scenes().FindObjectOfType<MusicRequests>()) {
        music->WhatPlay("zone" + std::to_string(zone));
    }
    PlayOnPlayer(EntrySound());
    hub->PlayerZone = zone;
}

void ZoneChanged::OnTriggerExit(Collider& /*other*/)
{
    const RoomTemplates* hub = RoomTemplates::instance.Get();
    if (zone == HeavyContainmentBorder && hub != nullptr && !hub->toZone2) {
        Invoke("pl", Random::Range(AnnouncementDelayMin, AnnouncementDelayMax));
    }
}

void ZoneChanged::pl()
{
    RoomTemplates* hub = RoomTemplates::instance.Get();
    if (hub == nullptr || hub->toZone2 || hub->PlayerZone != HeavyContainmentZone) {
        return;
    }
    if (const LoadFiles* content = LoadFiles::instance.Get()) {
        PlayOnPlayer(content->SelectedMod.sounds.firstEnterToHCZ);
    }
    hub->toZone2 = true;
}

// Zone 1 has no entry sound; a zone past the end of the list is reported once.
Handle<AudioClip> ZoneChanged::EntrySound()
{
    const LoadFiles* content = LoadFiles::instance.Get();
    const int index = zone - 2;
    if (content == nullptr || index < 0) {
        return {};
    }
    const auto& sounds = content->SelectedMod.sounds.toZone;
    if (static_cast<std::size_t>(index) >= sounds.size()) {
        if (!reportedNoEntrySound) {
            reportedNoEntrySound = true;
            Log::Warning("ZoneChanged: no entry sound for zone " + std::to_string(zone));
        }
        return {};
    }
    return sounds[static_cast<std::size_t>(index)];
}

void ZoneChanged::PlayOnPlayer(const Handle<AudioClip>& clip) const
{
    if (const Health* body = Health::instance.Get()) {
        ObjectSound::PlayOneShot(body->gameObject(), clip);
    }
}

} // namespace facility
