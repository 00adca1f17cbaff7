/*
 * Reads JSON into checked clip descriptions, one list for each slot of the sound table, and
 * answers questions about them by slot index. Parsing goes from the top object through each slot
 * to its clips, and the first problem at any depth is passed up unchanged, so a caller gets a
 * complete table or an error, never a partial one. Loading puts a file read in front of the parse,
 * and the shared form keeps parsed results for the whole process, guarded by a mutex and compared
 * by the file's write time.
 */
#include "game/content/StandInSounds.hpp"

#include <array>
#include <cmath>
#include <initializer_list>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "engine/core/FileSystem.hpp"
#include "engine/core/Json.hpp"
#include "engine/core/Text.hpp"
#include "game/content/SoundSlots.hpp"

namespace facility {

namespace {

// A slot of kind List holds 1 to this many clips; a slot of kind Clip holds exactly one.
constexpr std::size_t maxClipsPerSlot = 64;
constexpr std::size_t maxNameBytes = 64;
// The length of a looped clip, whatever its family; it replaces the family's own range.
constexpr float loopSeconds = 4.0F;
constexpr float minPitch = 20.0F;
constexpr float maxPitch = 8000.0F;

// Read in both directions, from name to family and back. The size is fixed by hand: an entry
// removed without lowering the 10 would leave one with an empty name that an empty family text
// then matches. ReadClip's error text repeats the names and must change with them.
constexpr std::array<std::pair<std::string_view, StandInFamily>, 10> familyNames = {{
    {"door", StandInFamily::Door},
    {"step", StandInFamily::Step},
    {"click", StandInFamily::Click},
    {"impact", StandInFamily::Impact},
    {"hum", StandInFamily::Hum},
    {"noise", StandInFamily::Noise},
    {"voice", StandInFamily::Voice},
    {"music", StandInFamily::Music},
    {"alarm", StandInFamily::Alarm},
    {"sting", StandInFamily::Sting},
}};

// Both ends are allowed values.
struct SecondsRange {
    float low;
    float high;
};

// Applies only to clips that are not loops. A hum never gets here, since CheckTiming insists that
// it loops, so the default serves the short one-off families.
SecondsRange AllowedSeconds(StandInFamily family)
{
    switch (family) {
    case StandInFamily::Voice:
        return {2.0F, 5.0F};
    case StandInFamily::Music:
        return {20.0F, 40.0F};
    default:
        return {0.2F, 1.5F};
    }
}

// An FNV-1a hash of "slot/clip", so a seed depends only on the two names and stays the same
// between runs and when clips are reordered. Renaming a clip or its slot changes its variations.
std::uint32_t SeedOf(std::string_view slot, std::string_view clip)
{
    std::uint32_t hash = 2166136261U;
    const auto mix = [&hash](std::string_view text) {
        for (const char c : text) {
            // The cast gives the same hash whether char is signed or not; the product wraps at 32
            // bits by design.
            hash = (hash ^ static_cast<unsigned char>(c)) * 16777619U;
        }
    };
    mix(slot);
    // Keeps the two names apart: slot "ab" with clip "c" and slot "a" with clip "bc" would
    // otherwise both hash "abc".
    mix("/");
    mix(clip);
    return hash;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string FormatSeconds(float seconds) { return FormatFloat(seconds) + " s"; }

// Builds the error texts of one file: "<file>: <path>: <problem>".
class Problems {
public:
    explicit Problems(std::string_view fileName) : file(fileName) {}
    [[nodiscard]] Status At(const std::string& path, const std::string& problem) const
    {
        return Status::Error(file + ": " + path + ": " + problem);
    }

private:
    std::string file;
};

// Rejects fields outside the list, so a misspelt optional "loop" is an error instead of being
// ignored. A missing field passes here and is caught where it is read.
Status CheckMembers(const Json& object, std::initializer_list<std::string_view> allowed, const std::string& path,
                    const Problems& problems)
{
    for (const auto& [key, value] : object.Members()) {
        bool known = false;
        for (const std::string_view name : allowed) {
            known = known || key == name;
        }
        if (!known) {
            return problems.At(path, "unknown field " + Quoted(key));
        }
    }
    return Status::Ok();
}

Status CheckClipName(const std::string& name, const std::string& path, const Problems& problems)
{
    if (name.empty() || name.size() > maxNameBytes) {
        return problems.At(path, "a clip name has 1 to " + std::to_string(maxNameBytes) + " characters");
    }
    for (const char c : name) {
        // Bytes above 0x7F fail either way: as negative values below 0x20 if char is signed, as
        // values above 0x7E if not.
        if (c < 0x20 || c > 0x7E || c == '/' || c == '\\') {
            return problems.At(path, "a clip name is printable ASCII without \"/\" or \"\\\": " + Quoted(name));
        }
    }
    return Status::Ok();
}

std::optional<StandInFamily> FamilyFromName(std::string_view name)
{
    for (const auto& [text, family] : familyNames) {
        if (text == name) {
            return family;
        }
    }
    return std::nullopt;
}

Result<float> ReadNumber(const Json& object, std::string_view key, const std::string& path, const Problems& problems)
{
    const Json value = object.Get(key);
    // The type is tested before the conversion; a number that yields no float gets the same error
    // as a wrong type.
    const auto number = value.IsNumber() ? value.ToFloat() : std::nullopt;
    if (!number) {
        return problems.At(path + "." + std::string(key), "a number is needed");
    }
    return *number;
}

// Needs family, seconds and loop already set. The loop rule comes first and returns, so a looped
// music clip lasts 4 s even though music otherwise lasts 20 to 40 s.
Status CheckTiming(const StandInClip& clip, const std::string& path, const Problems& problems)
{
    const std::string_view family = StandInFamilyName(clip.family);
    if (clip.family == StandInFamily::Hum && !clip.loop) {
        return problems.At(path + ".loop", "a hum is always a loop");
    }
    if (clip.loop) {
        if (std::abs(clip.seconds - loopSeconds) > 0.001F) {
            return problems.At(path + ".seconds",
                               "a loop lasts " + FormatSeconds(loopSeconds) + ", not " + FormatSeconds(clip.seconds));
        }
        return Status::Ok();
    }
    const SecondsRange range = AllowedSeconds(clip.family);
    // Stated as "not inside the range" so that a NaN, which fails every comparison, is rejected
    // too.
    if (!(clip.seconds >= range.low && clip.seconds <= range.high)) {
        return problems.At(path + ".seconds", "a " + std::string(family) + " clip lasts " + FormatFloat(range.low) +
                                                  " to " + FormatSeconds(range.high) + ", not " +
                                                  FormatSeconds(clip.seconds));
    }
    return Status::Ok();
}

Result<StandInClip> ReadClip(const Json& value, std::string_view slot, const std::string& path,
                             const Problems& problems)
{
    if (!value.IsObject()) {
        return problems.At(path, "a clip is an object");
    }
    if (Status known = CheckMembers(value, {"name", "family", "seconds", "pitch", "loop"}, path, problems); !known) {
        return known;
    }
    StandInClip clip;
    if (!value.Get("name").IsString()) {
        return problems.At(path + ".name", "a text is needed");
    }
    clip.name = value.GetString("name");
    if (Status named = CheckClipName(clip.name, path + ".name", problems); !named) {
        return named;
    }
    const Json family = value.Get("family");
    const auto known = family.IsString() ? FamilyFromName(family.AsString()) : std::nullopt;
    if (!known) {
        return problems.At(path + ".family", "one of door, step, click, impact, hum, noise, voice, music, alarm, "
                                             "sting is needed");
    }
    clip.family = *known;
    Result<float> seconds = ReadNumber(value, "seconds", path, problems);
    if (!seconds) {
        return seconds.status();
    }
    clip.seconds = *seconds;
    Result<float> pitch = ReadNumber(value, "pitch", path, problems);
    if (!pitch) {
        return pitch.status();
    }
    clip.pitch = *pitch;
    if (!(clip.pitch >= minPitch && clip.pitch <= maxPitch)) {
        return problems.At(path + ".pitch", "a pitch is " + FormatFloat(minPitch) + " to " + FormatFloat(maxPitch) +
                                                " Hz, not " + FormatFloat(clip.pitch));
    }
    // Optional, but a value of another type is an error and is not read as a default.
    if (value.Has("loop") && !value.Get("loop").IsBool()) {
        return problems.At(path + ".loop", "true or false is needed");
    }
    clip.loop = value.GetBool("loop");
    if (Status timing = CheckTiming(clip, path, problems); !timing) {
        return timing;
    }
    clip.seed = SeedOf(slot, clip.name);
    return clip;
}

// The entry repeats its slot's name although its position already decides the slot; the comparison
// catches an entry inserted or swapped, which would otherwise give clips to the wrong slot.
Result<std::vector<StandInClip>> ReadSlot(const Json& value, const SoundSlot& slot, const std::string& path,
                                          const Problems& problems)
{
    if (!value.IsObject()) {
        return problems.At(path, "a slot is an object");
    }
    if (Status known = CheckMembers(value, {"slot", "clips"}, path, problems); !known) {
        return known;
    }
    const Json name = value.Get("slot");
    if (!name.IsString() || name.AsString() != slot.name) {
        return problems.At(path + ".slot",
                           "expected " + Quoted(slot.name) + " here, as the slots follow the sound table's order");
    }
    const Json clips = value.Get("clips");
    if (!clips.IsArray()) {
        return problems.At(path + ".clips", "a list of clips is needed");
    }
    const bool single = slot.kind == SoundSlotKind::Clip;
    // Tested before the general limits so that an empty or overfull single slot gets the more
    // exact message.
    if (single && clips.size() != 1) {
        return problems.At(path + ".clips", Quoted(slot.name) + " holds one clip, not " + std::to_string(clips.size()));
    }
    if (clips.size() == 0 || clips.size() > maxClipsPerSlot) {
        return problems.At(path + ".clips", "a list holds 1 to " + std::to_string(maxClipsPerSlot) + " clips");
    }
    std::vector<StandInClip> result;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const std::string clipPath = path + ".clips[" + std::to_string(i) + "]";
        Result<StandInClip> clip = ReadClip(clips.At(i), slot.name, clipPath, problems);
        if (!clip) {
            return clip.status();
        }
        // Names must differ within a slot only. Two equal names there would also share a seed,
        // while the same name in another slot gets its own.
        for (const StandInClip& earlier : result) {
            if (earlier.name == clip->name) {
                return problems.At(clipPath + ".name", Quoted(clip->name) + " appears twice in " + Quoted(slot.name));
            }
        }
        result.push_back(std::move(clip).value());
    }
    return result;
}

} // namespace

std::string_view StandInFamilyName(StandInFamily family)
{
    for (const auto& [text, value] : familyNames) {
        if (value == family) {
            return text;
        }
    }
    return "unknown";
}

Result<StandInSounds> StandInSounds::Parse(std::string_view text, std::string_view fileName)
{
    const Problems problems(fileName);
    // Parse can be called with text that did not come through Load, so the limit is checked here
    // as well.
    if (text.size() > MaxFileBytes) {
        return Status::Error(std::string(fileName) + ": larger than " + std::to_string(MaxFileBytes) + " bytes");
    }
    Result<Json> document = Json::Parse(text, JsonLimits{MaxFileBytes, 8});
    if (!document) {
        return Status::Error(std::string(fileName) + ": " + document.error());
    }
    const Json& root = *document;
    if (!root.IsObject()) {
        return problems.At("(top)", "an object with \"sampleRate\" and \"slots\" is needed");
    }
    if (Status known = CheckMembers(root, {"sampleRate", "slots"}, "(top)", problems); !known) {
        return known;
    }
    StandInSounds sounds;
    const auto rate = root.Get("sampleRate").ToInt();
    if (!rate || *rate < 8000 || *rate > 48000) {
        return problems.At("sampleRate", "a whole number of samples per second from 8000 to 48000 is needed");
    }
    sounds.sampleRate = *rate;
    const Json slots = root.Get("slots");
    const std::span<const SoundSlot> table = SoundSlots();
    // Equal sizes let the loop below use one index for both the file's entries and the table.
    if (!slots.IsArray() || slots.size() != table.size()) {
        return problems.At("slots", "a list of all " + std::to_string(table.size()) + " sound slots is needed");
    }
    for (std::size_t i = 0; i < table.size(); ++i) {
        Result<std::vector<StandInClip>> clips =
            ReadSlot(slots.At(i), table[i], "slots[" + std::to_string(i) + "]", problems);
        if (!clips) {
            return clips.status();
        }
        // Appended in table order, which makes a position from FindSoundSlot valid for Clips and
        // ClipNames.
        sounds.slots.push_back(std::move(clips).value());
    }
    return sounds;
}

Result<StandInSounds> StandInSounds::Load(const std::filesystem::path& file)
{
    Result<std::string> text = ReadFileText(file, MaxFileBytes);
    if (!text) {
        return text.status();
    }
    return Parse(*text, file.string());
}

// Paths are compared as given, so two spellings of one file are parsed and kept separately.
Result<std::shared_ptr<const StandInSounds>> StandInSounds::LoadShared(const std::filesystem::path& file)
{
    struct Parsed {
        std::filesystem::file_time_type written;
        std::shared_ptr<const StandInSounds> sounds;
    };
    static std::mutex mutex;
    static std::map<std::filesystem::path, Parsed> parsed;

    std::error_code failed;
    // Taken before the file is read. If the file changes in between, the new content is stored
    // under the old time, and the next call sees a different time and loads again; the reverse
    // order could keep old content under the new time.
    const std::filesystem::file_time_type written = std::filesystem::last_write_time(file, failed);
    // Held through the load, so threads asking for the same file at once parse it once and the
    // others wait.
    const std::scoped_lock lock(mutex);
    if (const auto known = parsed.find(file); !failed && known != parsed.end() && known->second.written == written) {
        return known->second.sounds;
    }
    Result<StandInSounds> loaded = Load(file);
    if (!loaded) {
        // Drops the outdated entry; callers that already hold its pointer keep their sounds.
        parsed.erase(file);
        return loaded.status();
    }
    auto sounds = std::make_shared<const StandInSounds>(std::move(loaded).value());
    // Without a write time a later change could not be noticed, so the result is returned but not
    // kept.
    if (!failed) {
        parsed[file] = {written, sounds};
    }
    return sounds;
}

// The span points into this object and is valid only while it lives, so a holder of shared sounds
// must keep the pointer. An index past the end gives an empty span.
std::span<const StandInClip> StandInSounds::Clips(std::size_t slot) const
{
    if (slot >= slots.size()) {
        return {};
    }
    return slots[slot];
}

// Copies the names, so the result may outlive this object; an index past the end gives an empty
// list.
std::vector<std::string> StandInSounds::ClipNames(std::size_t slot) const
{
    std::vector<std::string> names;
    for (const StandInClip& clip : Clips(slot)) {
        names.push_back(clip.name);
    }
    return names;
}

} // namespace facility
