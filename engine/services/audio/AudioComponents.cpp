/*
 * Registers the two audio components, source first; if that fails, its error is returned and the
 * listener is not added.
 */
#include "engine/services/audio/AudioComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "engine/services/audio/AudioListener.hpp"
#include "engine/services/audio/AudioSource.hpp"

namespace facility {

Status RegisterAudioComponents(ComponentRegistry& registry)
{
    if (Status added = registry.Add<AudioSource>(); !added) {
        return added;
    }
    return registry.Add<AudioListener>();
}

} // namespace facility
