/*
 * Helpers that pick a clip from a list and play it, built so that a missing clip or source ends in
 * silence: ClipAt gives an empty handle, which both play functions ignore.
 */
#include "game/entities/EntitySounds.hpp"

#include <set>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/services/audio/AudioSource.hpp"

namespace facility {

Handle<AudioClip> ClipAt(const std::vector<Handle<AudioClip>>& list, std::size_t index, std::string_view listName)
{
    if (index < list.size()) {
        return list[index];
    }
    static std::set<std::string, std::less<>> told;
    // insert reports true only for a name not yet in the set, so later misses in the same list
    // stay quiet, even at another index.
    if (told.insert(std::string(listName)).second) {
        Log::Warning("The sound list " + std::string(listName) + " has no clip " + std::to_string(index));
    }
    return {};
}

void PlayAsClip(AudioSource* source, const Handle<AudioClip>& clip)
{
    if (source != nullptr && clip) {
        source->clip = clip;
        source->Play();
    }
}

void PlayOnce(AudioSource* source, const Handle<AudioClip>& clip)
{
    if (source != nullptr && clip) {
        source->PlayOneShot(clip);
    }
}

} // namespace facility
