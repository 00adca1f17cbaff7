#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.hpp"

namespace facility {

// How a built-in stand-in sound is made. Each family has its own timbre, so that a player can tell doors
// from steps from voices before real recordings arrive; the pitch is the family's base frequency in Hz.
//   Door    a short sweep from the pitch down to half of it, ending in a low thud (about 60 Hz, 0.15 s)
//   Step    a click: a burst of noise a few hundredths of a second long, coloured by the pitch
//   Click   a mechanical blip: a square tone at the pitch, cut short
//   Impact  a hit or shot: a noise burst with a fast decay over a low tone at the pitch
//   Hum     a low steady tone at the pitch with a slow wobble; always a loop
//   Noise   breath, static, hiss or rustle: shaped noise coloured by the pitch
//   Voice   a spoken line: a buzz at the pitch through two or three moving formants, in syllable bursts
//   Music   a slow progression of chords rooted at the pitch
//   Alarm   two square tones a fifth apart (the pitch and 1.5 times it), alternating twice a second
//   Sting   a dissonant swell rising from the pitch, for scares and eerie one-shots
// Durations: one-shots 0.2 to 1.5 s, loops exactly 4 s and seamless (the end joins the start), voice lines
// 2 to 5 s, music 20 to 40 s. A stand-in is never empty, because the game waits for the length of some clips.
enum class StandInFamily { Door, Step, Click, Impact, Hum, Noise, Voice, Music, Alarm, Sting };

struct StandInClip {
    // The pack file stem the clip stands in for ("DoorOpen1"), so look-ups by name behave the same with
    // built-in and pack content.
    std::string name;
    StandInFamily family = StandInFamily::Click;
    float seconds = 0.0F;
    float pitch = 0.0F;
    bool loop = false;
    // Fixed per clip (from its slot and name), so that the same recipe always gives the same samples.
    std::uint32_t seed = 0;
};

// The recipes of every built-in clip of the sound table, slot by slot in table order and, within a slot, in
// list order (data/sounds/stand-ins.json).
class StandInSounds {
public:
    static constexpr std::size_t MaxFileBytes = 1024 * 1024;

    // Every slot of the table must be present, in table order, with one clip for a clip slot and at least
    // one for a list. Errors name the file and the place in it ("slots[3].clips[1].seconds").
    static Result<StandInSounds> Parse(std::string_view text, std::string_view fileName);
    static Result<StandInSounds> Load(const std::filesystem::path& file);
    // Load, but a file is parsed once per run and shared while it stays as it was: every load of the game scene
    // makes its clips from the same built-in recipes. A file that cannot be read is tried again next time.
    static Result<std::shared_ptr<const StandInSounds>> LoadShared(const std::filesystem::path& file);

    [[nodiscard]] int SampleRate() const { return sampleRate; }
    // The clips of the slot at this position of the sound table; none for a position outside it.
    [[nodiscard]] std::span<const StandInClip> Clips(std::size_t slot) const;
    [[nodiscard]] std::vector<std::string> ClipNames(std::size_t slot) const;

private:
    int sampleRate = 0;
    std::vector<std::vector<StandInClip>> slots;
};

std::string_view StandInFamilyName(StandInFamily family);

} // namespace facility
