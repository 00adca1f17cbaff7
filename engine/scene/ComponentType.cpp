/*
 * Makes a component through the type's factory, or null without one.
 */
#include "engine/scene/ComponentType.hpp"

#include "engine/scene/Component.hpp"

namespace facility {

std::unique_ptr<Component> ComponentType::Create() const { return factory != nullptr ? factory() : nullptr; }

} // namespace facility
