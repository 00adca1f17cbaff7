#pragma once

#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/services/audio/AudioClip.hpp"

namespace facility {

class RoomTemplates;

// The ambience after the breach, on the object named "StartBreachSounds". It is authored switched off; play
// switches it on at the first tap without the opening sequence. Every 0.2 s it may play a one-shot of the
// player's zone and, rarely, a VYR-079 broadcast with a light flicker; the breach alarm asks it for the scripted
// announcement and the scream that follows. The ending screen cancels its timed calls, which stops it for good.
class StartBreachSounds final : public Behaviour {
    FACILITY_COMPONENT(StartBreachSounds)

    using ClipList = std::vector<Handle<AudioClip>>;

    ClipList zone1;
    ClipList zone2;
    ClipList zone3;
    ClipList general;
    ClipList pre_breach;
    Handle<AudioClip> Anounc;
    // The scripted announcement is still due.
    bool first = true;
    Handle<RoomTemplates> rt;

    static constexpr double TickSeconds = 0.2;

    void VisitFields(FieldVisitor& fields) override;

    // One tick of the ambience.
    void PlayAmbient();
    // Schedules the announcement and, after it, the scream.
    void PlayScripted();

protected:
    void Start() override;

private:
    Routine Scripted(float announceAfter);
    [[nodiscard]] const ClipList& ChooseList(const RoomTemplates& hub);
    [[nodiscard]] RoomTemplates* Hub() const;
    void PlayRandom(const ClipList& clips);
    [[nodiscard]] std::string RoomName() const;
};

} // namespace facility
