#pragma once

#include <string_view>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/services/audio/AudioClip.hpp"

namespace facility {

// A zone-border volume in a checkpoint room: crossing it switches the zone music, plays the zone's entry sound
// and records the player's zone. Once per game, a few seconds after the player left the heavy-containment
// border, the heavy zone's first-entry announcement plays.
class ZoneChanged final : public Behaviour {
    FACILITY_COMPONENT(ZoneChanged)

    // The zone the volume stands for: the music track is "zone" followed by it, the entry sound the sound
    // table's toZone entry zone - 2.
    int zone = 0;

    static constexpr int HeavyContainmentBorder = 2;
    static constexpr float AnnouncementDelayMin = 5.0F;
    static constexpr float AnnouncementDelayMax = 20.0F;

    void VisitFields(FieldVisitor& fields) override;

    // The first-entry announcement, when it has not played and the player is in heavy containment.
    void pl();

protected:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void PlayOnPlayer(const Handle<AudioClip>& clip) const;
    [[nodiscard]] Handle<AudioClip> EntrySound();

    bool reportedNoEntrySound = false;
};

} // namespace facility
