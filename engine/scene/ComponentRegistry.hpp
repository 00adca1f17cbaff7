#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.hpp"
#include "engine/scene/ComponentType.hpp"

namespace facility {

// The component types data files can name. Each type is added once at start-up:
//
//     registry.Add<DoorScript>();
class ComponentRegistry {
public:
    // Refused when another type already has the name.
    Status Add(const ComponentType& type);
    template <typename T>
    Status Add()
    {
        return Add(T::StaticType());
    }
    [[nodiscard]] const ComponentType* Find(std::string_view name) const;
    // Sorted by name.
    [[nodiscard]] std::vector<std::string> Names() const;

private:
    std::map<std::string, const ComponentType*, std::less<>> types;
};

} // namespace facility
