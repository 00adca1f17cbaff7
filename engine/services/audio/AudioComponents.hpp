#pragma once

#include "engine/core/Result.hpp"

namespace facility {

class ComponentRegistry;

// Adds AudioSource and AudioListener, so data files can name them.
Status RegisterAudioComponents(ComponentRegistry& registry);

} // namespace facility
