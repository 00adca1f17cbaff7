/*
 * Plays the squad's spoken lines one after another from a coroutine and switches the squad's
 * members on when they arrive. `runned` is the shared record: flags are set in it as lines are
 * spoken, and StartNTF reads them to rebuild `Threat`, the lines still to come, from
 * `Threat_standart`. Awake has to fill the clips before StartNTF copies the list, and the hub's
 * `ntf_spawned` has to be true before a series will start or go on. After a restore, LoadSave
 * stops the running coroutine before it enters StartNTF again.
 */
#include "game/entities/NTFAnnouncment.hpp"

#include <charconv>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "game/content/GameModSounds.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/entities/EntitySounds.hpp"
#include "game/entities/NTFAI_improved.hpp"
#include "game/gameflow/RoomTemplates.hpp"

namespace facility {

namespace {

constexpr double FixedLineWait = 100.0;
constexpr double ThreatWait = 50.0;
// Place i in the threat list pairs with flag i + 2: place 0 has flag 2 and place 3 has flag 5,
// which is also FinalLine.
constexpr std::size_t FirstThreatFlag = 2;
constexpr std::string_view SilentRooms[] = {"room2pd", "VYR860", "vyr1499dimension"};

bool SquadHasCome()
{
    // Without a hub the answer is no, so no series starts in such a scene.
    const RoomTemplates* hub = RoomTemplates::instance.Get();
    return hub != nullptr && hub->ntf_spawned;
}

// The number after the prefix of a threat line's name ("ThreatAnnounc2" or, from a pack, "ThreatAnnounc2.mp3").
std::optional<int> ThreatNumber(std::string_view name, std::string_view extension)
{
    if (!name.starts_with(NTFAnnouncment::ThreatPrefix)) {
        return std::nullopt;
    }
    name.remove_prefix(NTFAnnouncment::ThreatPrefix.size());
    // The dot is cut separately, so the extension may be stored with or without it:
    // "ThreatAnnounc2.mp3" leaves "2" for both "mp3" and ".mp3".
    if (!extension.empty() && name.ends_with(extension)) {
        name.remove_suffix(extension.size());
        if (name.ends_with('.')) {
            name.remove_suffix(1);
        }
    }
    int number = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    // The digits must reach the end of the name, so "2b" gives no number. A minus sign does parse;
    // MarkThreatSpoken's range check turns such a number away.
    if (error != std::errc{} || end != name.data() + name.size() || name.empty()) {
        return std::nullopt;
    }
    return number;
}

} // namespace

const ComponentType& NTFAnnouncment::StaticType()
{
    static const ComponentType type = ComponentType::Define<NTFAnnouncment>("NTFAnnouncment")
                                          .Method("StartNTF", &NTFAnnouncment::StartNTF)
                                          .Method("LoadSave", &NTFAnnouncment::LoadSave)
                                          .Method("VYR173Captured", &NTFAnnouncment::VYR173Captured);
    return type;
}

void NTFAnnouncment::VisitFields(FieldVisitor& fields) { fields.Field("audio", audio); }

void NTFAnnouncment::Awake()
{
    if (!audio) {
        audio = gameObject().GetComponent<AudioSource>();
    }
    const LoadFiles* content = LoadFiles::instance.Get();
    if (content == nullptr) {
        return;
    }
    const GameModSounds& sounds = content->SelectedMod.sounds;
    contain173 = LoadFiles::GetClip(sounds.mtfAnnouncmentSFX, "Announc173Contain");
    after1 = LoadFiles::GetClip(sounds.mtfAnnouncmentSFX, "AnnouncAfter1");
    after2 = LoadFiles::GetClip(sounds.mtfAnnouncmentSFX, "AnnouncAfter2");
    Threat_standart = sounds.mtfThreatAnnouncmentSFX;
}

void NTFAnnouncment::StartNTF()
{
    // Flags that are already set survive the resize; added ones start as false.
    runned.resize(Flags, false);
    Threat = Threat_standart;
    for (std::size_t flag = FirstThreatFlag; flag < Flags; ++flag) {
        const std::size_t position = flag - FirstThreatFlag;
        if (!runned[flag] || position >= Threat_standart.size()) {
            continue;
        }
        // Looked up by handle and not by place, because earlier erasures shift `Threat`. With A B
        // C D and flags 2 and 3 set, A goes first, and B is then found at index 0.
        if (const auto spoken = std::find(Threat.begin(), Threat.end(), Threat_standart[position]);
            spoken != Threat.end()) {
            Threat.erase(spoken);
        }
    }
    if (!SquadHasCome()) {
        return;
    }
    // With both fixed lines spoken the next one is a threat line, due after 50 s; otherwise a
    // fixed line is due after 100 s. The handle is kept so that LoadSave can stop the series.
    running = StartCoroutine(Run(runned[FirstLine] && runned[SecondLine] ? ThreatWait : FixedLineWait));
}

void NTFAnnouncment::LoadSave()
{
    // The old series must end first, or two coroutines would draw from the same `Threat`.
    if (running.id != 0) {
        StopCoroutine(running);
        running = {};
    }
    if (SquadHasCome()) {
        StartNTF();
    }
}

void NTFAnnouncment::VYR173Captured() { Play(contain173); }

void NTFAnnouncment::Play(const Handle<AudioClip>& clip)
{
    const RoomTemplates* hub = RoomTemplates::instance.Get();
    // A line held back here still counts as spoken, since NextLine sets its flag either way; it is
    // not repeated once the player leaves the room.
    if (hub != nullptr &&
        std::find(std::begin(SilentRooms), std::end(SilentRooms), hub->roomName) != std::end(SilentRooms)) {
        return;
    }
    PlayAsClip(audio.Get(), clip);
}

Routine NTFAnnouncment::Run(double seconds)
{
    // The caller gives the first wait and NextLine each later one; an empty wait ends the loop. A
    // fresh series speaks at 100 s and 200 s, and draws its first threat line at 250 s.
    for (std::optional<double> wait = seconds; wait; wait = NextLine()) {
        co_await WaitSeconds(*wait);
        // Asked again after the wait, because the hub may have gone or its flag may have been
        // cleared meanwhile.
        if (!SquadHasCome()) {
            co_return;
        }
    }
}

std::optional<double> NTFAnnouncment::NextLine()
{
    runned.resize(Flags, false);
    if (!runned[FirstLine]) {
        Play(after1);
        runned[FirstLine] = true;
        return FixedLineWait;
    }
    if (!runned[SecondLine]) {
        Play(after2);
        runned[SecondLine] = true;
        return ThreatWait;
    }
    if (Threat.size() >= 2) {
        // Range leaves out its upper bound, so the last entry is not drawn while others remain:
        // with four lines the index is 0, 1 or 2. That entry is kept for the close of the series.
        const auto index = static_cast<std::size_t>(Random::Range(0, static_cast<int>(Threat.size()) - 1));
        // Copied before the erase, which removes the element from the list.
        const Handle<AudioClip> line = Threat[index];
        Threat.erase(Threat.begin() + static_cast<std::ptrdiff_t>(index));
        if (const AudioClip* clip = line.Get()) {
            // The place comes from `Threat_standart`, whose order stays fixed while `Threat`
            // shrinks.
            const auto position = std::find(Threat_standart.begin(), Threat_standart.end(), line);
            MarkThreatSpoken(*clip, static_cast<std::size_t>(position - Threat_standart.begin()));
        }
        Play(line);
        return ThreatWait;
    }
    // The last line closes the series whatever the flags say, so a number-less line marked with the final
    // line's flag never swallows it.
    if (!Threat.empty()) {
        Play(Threat.front());
        Threat.clear();
    }
    // With an empty list nothing is played and the series simply ends here.
    runned[FinalLine] = true;
    return std::nullopt;
}

// A numbered line sets the flag after its number; a line without one is marked by its place in the list.
void NTFAnnouncment::MarkThreatSpoken(const AudioClip& clip, std::size_t position)
{
    const LoadFiles* content = LoadFiles::instance.Get();
    const std::string_view extension = content != nullptr ? std::string_view(content->fileExtensionAudio) : "";
    const std::optional<int> number = ThreatNumber(clip.name(), extension);
    const std::size_t flag = number ? static_cast<std::size_t>(*number) + 1 : position + FirstThreatFlag;
    // Numbers 1 to 4 give flags 2 to 5. Number 0 would hit the second fixed line's flag and 5
    // would fall past the end, so both are only logged; NextLine still plays the line.
    if (flag < FirstThreatFlag || flag >= Flags) {
        Log::Warning("The threat line " + clip.name() + " has no place among the spoken lines");
        return;
    }
    runned[flag] = true;
}

void NTFAnnouncment::SquadArrives()
{
    RoomTemplates* hub = RoomTemplates::instance.Get();
    AudioSource* arrival = hub != nullptr ? hub->ntfSource.Get() : nullptr;
    const LoadFiles* registry = LoadFiles::instance.Get();
    // With no announcement clips the arrival source keeps the clip it already has and still plays
    // below.
    if (arrival != nullptr && registry != nullptr && !registry->SelectedMod.sounds.mtfAnnouncmentSFX.empty()) {
        arrival->clip = registry->SelectedMod.sounds.mtfAnnouncmentSFX.front();
    }
    for (const GameObject* member : scenes().FindGameObjectsWithTag("MTF1")) {
        if (NTFAI_improved* squad = member->GetComponent<NTFAI_improved>()) {
            squad->SetEnabled(true);
        }
    }
    // Set before the announcements start, since they only run once the squad is known to have come.
    if (hub != nullptr) {
        hub->ntf_spawned = true;
    }
    StartNTF();
    if (arrival != nullptr) {
        arrival->Play();
    }
}

} // namespace facility
