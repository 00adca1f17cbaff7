#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/scene/ComponentType.hpp"

namespace facility {

// What a caller decided about each component type, by the type's address: for tables looked at for every component
// of every changed object, so a look-up is one load. Components that share a type share its class, so a decision
// made from one component (a cast, say) holds for all of its type. Two types that share a slot take turns in it.
template <typename Value, std::size_t Slots = 256>
class ComponentTypeCache {
public:
    // The value kept for `type`, decided by `decide()` when the slot holds another type.
    template <typename Decide>
    const Value& Of(const ComponentType& type, Decide&& decide)
    {
        Slot& slot = slots[(reinterpret_cast<std::uintptr_t>(&type) / alignof(ComponentType)) % Slots];
        if (slot.type != &type) {
            slot.type = &type;
            slot.value = decide();
        }
        return slot.value;
    }

private:
    struct Slot {
        const ComponentType* type = nullptr;
        Value value{};
    };
    std::array<Slot, Slots> slots{};
};

} // namespace facility
