/*
 * Runs the registry additions for the render component types and reports the first failure.
 */
#include "engine/services/render/RenderComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "engine/services/render/Camera.hpp"
#include "engine/services/render/LensFlare.hpp"
#include "engine/services/render/Light.hpp"
#include "engine/services/render/MeshFilter.hpp"
#include "engine/services/render/MeshRenderer.hpp"
#include "engine/services/render/SkinnedMeshRenderer.hpp"
#include "engine/services/render/SpriteRenderer.hpp"

namespace facility {

Status RegisterRenderComponents(ComponentRegistry& registry)
{
    // All seven Add calls run while the list is built, before the loop looks at any result. A
    // failed one therefore does not keep the later types out, and the failure returned is the
    // first in list order.
    for (const Status& added : {registry.Add<Camera>(), registry.Add<MeshFilter>(), registry.Add<MeshRenderer>(),
                                registry.Add<SkinnedMeshRenderer>(), registry.Add<SpriteRenderer>(),
                                registry.Add<Light>(), registry.Add<LensFlare>()}) {
        if (!added) {
            return added;
        }
    }
    return Status::Ok();
}

} // namespace facility
