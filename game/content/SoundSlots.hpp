#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace facility {

// The sound table: every sound the game plays by name lives in one of 211 named slots, in a fixed order. A
// slot holds one clip or a list of clips.
enum class SoundSlotKind { Clip, List };

// What a content-pack start does to a slot before the pack's files are read: most slots are cleared, a few
// keep what the built-in content put there.
enum class PackStart { Cleared, Kept };

struct SoundSlot {
    std::string_view name;
    SoundSlotKind kind;
    // The pack's files for this slot, as groups "folder: name, name, ..." joined by "; ". Name{a-b} stands
    // for Name followed by each whole number from a to b, and any text after the braces is appended
    // ("breath{0-3}gas"). Empty when a pack supplies nothing for the slot.
    std::string_view packFiles;
    PackStart packStart;
};

inline constexpr std::size_t SoundSlotCount = 211;

// Every slot in table order.
std::span<const SoundSlot> SoundSlots();

// The position of a slot in the table, by its exact name.
std::optional<std::size_t> FindSoundSlot(std::string_view name);

// The pack files of a slot in list order, each as its path below the pack's root without the audio
// extension ("SFX/Door/DoorOpen1").
std::vector<std::string> ExpandPackFiles(std::string_view packFiles);

} // namespace facility
