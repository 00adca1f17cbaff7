#pragma once

#include "engine/core/Result.hpp"

namespace facility {

class ComponentRegistry;

// Adds Camera, MeshFilter, MeshRenderer, SpriteRenderer, Light and LensFlare for data files.
Status RegisterRenderComponents(ComponentRegistry& registry);

} // namespace facility
