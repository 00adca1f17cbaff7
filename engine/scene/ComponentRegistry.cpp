/*
 * Maps names to component types by pointer, without copying them, so a registered type must
 * outlive the registry.
 */
#include "engine/scene/ComponentRegistry.hpp"

namespace facility {

Status ComponentRegistry::Add(const ComponentType& type)
{
    const auto [at, added] = types.emplace(type.name(), &type);
    // Adding the same type object again succeeds; a different one under a taken name is refused
    // and the first stays.
    if (!added && at->second != &type) {
        return Status::Error("component type '" + type.name() + "' is registered twice");
    }
    return Status::Ok();
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const
{
    const auto found = types.find(name);
    return found != types.end() ? found->second : nullptr;
}

std::vector<std::string> ComponentRegistry::Names() const
{
    std::vector<std::string> names;
    for (const auto& [name, type] : types) {
        names.push_back(name);
    }
    return names;
}

} // namespace facility
