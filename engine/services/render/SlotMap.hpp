#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/services/render/RenderIds.hpp"

namespace facility {

// Values addressed by generational ids. Freed slots are reused with a new generation, so stale ids read as
// absent instead of reaching the newcomer. Iteration visits live values in slot order.
template <typename Id, typename T>
class SlotMap {
public:
    Id Insert(T value)
    {
        std::uint32_t index = 0;
        if (!freeSlots.empty()) {
            index = freeSlots.back();
            freeSlots.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots.size());
            slots.push_back({});
        }
        Slot& slot = slots[index];
        ++slot.generation;
        slot.value = std::move(value);
        ++liveCount;
        return Id{index, slot.generation};
    }

    bool Erase(Id id)
    {
        Slot* slot = Find(id);
        if (slot == nullptr) {
            return false;
        }
        slot->value.reset();
        freeSlots.push_back(id.index);
        --liveCount;
        return true;
    }

    [[nodiscard]] T* Get(Id id)
    {
        Slot* slot = Find(id);
        return slot == nullptr ? nullptr : &*slot->value;
    }
    [[nodiscard]] const T* Get(Id id) const { return const_cast<SlotMap*>(this)->Get(id); }
    [[nodiscard]] bool Contains(Id id) const { return Get(id) != nullptr; }
    [[nodiscard]] std::size_t Size() const { return liveCount; }

    template <typename Visit>
    void ForEach(Visit&& visit) const
    {
        for (std::uint32_t i = 0; i < slots.size(); ++i) {
            if (slots[i].value) {
                visit(Id{i, slots[i].generation}, *slots[i].value);
            }
        }
    }
    template <typename Visit>
    void ForEach(Visit&& visit)
    {
        for (std::uint32_t i = 0; i < slots.size(); ++i) {
            if (slots[i].value) {
                visit(Id{i, slots[i].generation}, *slots[i].value);
            }
        }
    }

private:
    struct Slot {
        std::uint32_t generation = 0;
        std::optional<T> value;
    };

    Slot* Find(Id id)
    {
        if (id.IsEmpty() || id.index >= slots.size()) {
            return nullptr;
        }
        Slot& slot = slots[id.index];
        return slot.generation == id.generation && slot.value ? &slot : nullptr;
    }

    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
    std::size_t liveCount = 0;
};

} // namespace facility
