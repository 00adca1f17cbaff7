#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/services/render/RenderIds.hpp"

namespace facility {

// Values addressed by generational ids. Freed slots are reused with a new generation, so stale ids read as
// absent instead of reaching the newcomer. Iteration visits live values in slot order.
//
// The slots sit in fixed pages that never move: a level makes thousands of renderers, and growing one array of
// them would move every renderer made so far each time it filled up.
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
            index = slotCount++;
            if (index % PageSlots == 0) {
                // Not value-initialised: a fresh slot needs only its generation and an empty value.
                pages.push_back(std::unique_ptr<Page>(new Page));
            }
        }
        Slot& slot = At(index);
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
        for (std::uint32_t i = 0; i < slotCount; ++i) {
            const Slot& slot = At(i);
            if (slot.value) {
                visit(Id{i, slot.generation}, *slot.value);
            }
        }
    }
    template <typename Visit>
    void ForEach(Visit&& visit)
    {
        for (std::uint32_t i = 0; i < slotCount; ++i) {
            Slot& slot = At(i);
            if (slot.value) {
                visit(Id{i, slot.generation}, *slot.value);
            }
        }
    }

private:
    static constexpr std::uint32_t PageSlots = 64;

    struct Slot {
        std::uint32_t generation = 0;
        std::optional<T> value;
    };
    using Page = std::array<Slot, PageSlots>;

    [[nodiscard]] Slot& At(std::uint32_t index) { return (*pages[index / PageSlots])[index % PageSlots]; }
    [[nodiscard]] const Slot& At(std::uint32_t index) const { return (*pages[index / PageSlots])[index % PageSlots]; }

    Slot* Find(Id id)
    {
        if (id.IsEmpty() || id.index >= slotCount) {
            return nullptr;
        }
        Slot& slot = At(id.index);
        return slot.generation == id.generation && slot.value ? &slot : nullptr;
    }

    std::vector<std::unique_ptr<Page>> pages;
    std::uint32_t slotCount = 0; // slots ever made, live or free
    std::vector<std::uint32_t> freeSlots;
    std::size_t liveCount = 0;
};

} // namespace facility
