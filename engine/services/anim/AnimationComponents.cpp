/*
 * Registers the two component types in turn and returns the first failure, so Animator is not
 * tried when Animation fails.
 */
#include "engine/services/anim/AnimationComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "engine/services/anim/Animation.hpp"
#include "engine/services/anim/Animator.hpp"

namespace facility {

Status RegisterAnimationComponents(ComponentRegistry& registry)
{
    if (Status added = registry.Add<Animation>(); !added) {
        return added;
    }
    return registry.Add<Animator>();
}

} // namespace facility
