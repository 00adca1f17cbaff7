#pragma once

#include <span>
#include <string_view>

namespace facility {

// One look-up the game makes in the sound table: a slot, the text it passes and the clip it means to find.
struct SoundLookup {
    std::string_view slot;
    std::string_view text;
    // The clip name the look-up must find; empty means the clip named as the text.
    std::string_view expected = {};
    // By whole name (GetClp) rather than by part of the name (GetClip).
    bool wholeName = false;
};

// Every look-up by name that the game's components make, so that the content check and the tests can prove
// the built-in table answers each with the intended clip.
std::span<const SoundLookup> SoundLookups();

} // namespace facility
