#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/services/audio/AudioClip.hpp"

namespace facility {

class AudioSource;

// The clip at `index` of a sound-table list, or none when the list is too short; a pack with a short list is
// told once per list in the log, so the entity just stays silent instead of failing.
Handle<AudioClip> ClipAt(const std::vector<Handle<AudioClip>>& list, std::size_t index, std::string_view listName);

// Makes the clip the source's own and plays it; nothing without a source or a clip.
void PlayAsClip(AudioSource* source, const Handle<AudioClip>& clip);

// Plays the clip once over what the source plays; nothing without a source or a clip.
void PlayOnce(AudioSource* source, const Handle<AudioClip>& clip);

} // namespace facility
