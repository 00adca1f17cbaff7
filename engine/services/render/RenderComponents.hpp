#pragma once

namespace facility {

class ComponentRegistry;

// Adds Camera, MeshFilter, MeshRenderer, SpriteRenderer, Light and LensFlare for data files.
void RegisterRenderComponents(ComponentRegistry& registry);

} // namespace facility
