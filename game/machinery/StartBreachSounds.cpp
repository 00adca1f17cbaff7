/*
 * Draws random one-shots on a repeating tick and, on request, runs a separate timed announcement
 * and scream. Start copies the clip lists and starts the tick; PlayAmbient then gets a list from
 * ChooseList and has PlayRandom pick a clip from it. Both paths read the room name from the hub
 * when they are about to play, because some rooms are kept quiet. The flag first stays set until
 * the announcement has really played.
 */
#include "game/machinery/StartBreachSounds.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Random.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/content/GameModSounds.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/machinery/DoorNeighbours.hpp"
#include "game/player/Blink.hpp"

namespace facility {

namespace {

// A draw from 0 to 149 that must equal 1 hits once in 150 ticks, which at 0.2 s a tick is about
// every 30 s on average.
constexpr int AmbientOdds = 150;
constexpr int AmbientHit = 1;
constexpr int GeneralOdds = 4;
constexpr int GeneralHit = 1;
// One tick in 1200, so about every 240 s on average.
constexpr int BroadcastOdds = 1200;
constexpr int BroadcastHit = 10;
constexpr float FlickerLow = 1.0F;
constexpr float FlickerHigh = 2.0F;
constexpr float AnnounceLow = 30.0F;
constexpr float AnnounceHigh = 60.0F;
constexpr float ScreamLow = 10.0F;
constexpr float ScreamHigh = 20.0F;
// The one-shots test the Gate A surface in lower case, so they still play there; the broadcast and the scripted
// announcement use the name the surface's volume sets.
constexpr std::array<std::string_view, 3> QuietForAmbient = {"room2pd", "gatea", "exit1"};
constexpr std::array<std::string_view, 3> QuietForBroadcast = {"gateA", "gateAentrance", "exit1"};
constexpr std::array<std::string_view, 3> QuietForAnnouncement = {"room2pd", "gateA", "exit1"};

bool Holds(const std::array<std::string_view, 3>& names, const std::string& name)
{
    return std::ranges::find(names, name) != names.end();
}

} // namespace

const ComponentType& StartBreachSounds::StaticType()
{
    static const ComponentType type = ComponentType::Define<StartBreachSounds>("StartBreachSounds")
                                          .Method("PlayAmbient", &StartBreachSounds::PlayAmbient)
                                          .Method("PlayScripted", &StartBreachSounds::PlayScripted);
    return type;
}

void StartBreachSounds::VisitFields(FieldVisitor& fields)
{
    fields.Field("zone1", zone1);
    fields.Field("zone2", zone2);
    fields.Field("zone3", zone3);
    fields.Field("general", general);
    fields.Field("pre_breach", pre_breach);
    fields.Field("Anounc", Anounc);
    fields.Field("first", first);
    fields.Field("rt", rt);
}

void StartBreachSounds::Start()
{
    rt = RoomTemplates::instance;
    if (const GameModSounds* sounds = DoorNeighbours::Sounds()) {
        zone1 = sounds->AmbientLCZSFX;
        zone2 = sounds->AmbientHCZSFX;
        zone3 = sounds->AmbientEZSFX;
        general = sounds->AmbientGeneralSFX;
        pre_breach = sounds->AmbientPreBreachSFX;
        Anounc = LoadFiles::GetClip(sounds->PAScripted, "scripted6");
    }
    // The call is made by name, so the string must match the one registered in StaticType.
    InvokeRepeating("PlayAmbient", TickSeconds, TickSeconds);
}

RoomTemplates* StartBreachSounds::Hub() const { return rt ? rt.Get() : RoomTemplates::instance.Get(); }

std::string StartBreachSounds::RoomName() const
{
    const RoomTemplates* hub = Hub();
    return hub != nullptr ? hub->roomName : std::string();
}

void StartBreachSounds::PlayAmbient()
{
    const RoomTemplates* hub = Hub();
    const std::string room = RoomName();
    if (hub == nullptr || Holds(QuietForAmbient, room)) {
        return;
    }
    if (Random::Range(0, AmbientOdds) == AmbientHit) {
        PlayRandom(ChooseList(*hub));
    }
    // This draw is independent of the one above, so one tick can play both an ambient clip and a
    // broadcast.
    if (Random::Range(0, BroadcastOdds) == BroadcastHit && !hub->intro && !Holds(QuietForBroadcast, room)) {
        if (const GameModSounds* sounds = DoorNeighbours::Sounds()) {
            PlayRandom(sounds->VYR079Broadcast);
        }
        if (Blink* blink = scenes().FindObjectOfType<Blink>()) {
            blink->LightBlink = Random::Range(FlickerLow, FlickerHigh);
        }
    }
}

// The intro has its own list and skips the draw. Otherwise one pick in four is general and the
// rest follow the player's zone, with an unknown zone number falling back to general. The result
// refers to a member list, so it must not outlive the component.
const StartBreachSounds::ClipList& StartBreachSounds::ChooseList(const RoomTemplates& hub)
{
    if (hub.intro) {
        return pre_breach;
    }
    if (Random::Range(0, GeneralOdds) == GeneralHit) {
        return general;
    }
    switch (hub.PlayerZone) {
    case 0:
        return zone1;
    case 1:
        return zone2;
    case 2:
        return zone3;
    default:
        return general;
    }
}

void StartBreachSounds::PlayRandom(const ClipList& clips)
{
    // An empty list has no valid index to draw, so it plays nothing.
    if (clips.empty()) {
        return;
    }
    DoorNeighbours::PlayerOneShot(scenes(), clips[Random::Range(0, static_cast<int>(clips.size()))]);
}

void StartBreachSounds::PlayScripted()
{
    if (first) {
        StartCoroutine(Scripted(Random::Range(AnnounceLow, AnnounceHigh)));
    }
}

Routine StartBreachSounds::Scripted(float announceAfter)
{
    co_await WaitSeconds(announceAfter);
    // The room is looked up after the wait because the player may have moved, and first is tested
    // again because another request may have played the clip meanwhile. In a quiet room first
    // stays true, so a later request can still announce.
    if (!Holds(QuietForAnnouncement, RoomName()) && first && Anounc) {
        DoorNeighbours::PlayerOneShot(scenes(), Anounc);
        first = false;
    }
    // Counted from the end of the first wait, so the scream is due 40 to 80 s after the request,
    // whether or not the announcement played.
    co_await WaitSeconds(Random::Range(ScreamLow, ScreamHigh));
    if (!Holds(QuietForAnnouncement, RoomName())) {
        if (const GameModSounds* sounds = DoorNeighbours::Sounds()) {
            DoorNeighbours::PlayerOneShot(scenes(), sounds->emilyScream);
        }
    }
}

} // namespace facility
