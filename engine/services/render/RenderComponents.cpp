#include "engine/services/render/RenderComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "engine/services/render/Camera.hpp"
#include "engine/services/render/LensFlare.hpp"
#include "engine/services/render/Light.hpp"
#include "engine/services/render/MeshFilter.hpp"
#include "engine/services/render/MeshRenderer.hpp"
#include "engine/services/render/SpriteRenderer.hpp"

namespace facility {

void RegisterRenderComponents(ComponentRegistry& registry)
{
    (void)registry.Add<Camera>();
    (void)registry.Add<MeshFilter>();
    (void)registry.Add<MeshRenderer>();
    (void)registry.Add<SpriteRenderer>();
    (void)registry.Add<Light>();
    (void)registry.Add<LensFlare>();
}

} // namespace facility
