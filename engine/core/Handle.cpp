#include "engine/core/Handle.hpp"

#include <vector>

namespace facility {

namespace {

struct Slot {
    HandleTarget* target = nullptr;
    std::uint32_t generation = 1;
};

struct SlotTable {
    std::vector<Slot> slots{Slot{}}; // slot 0 stays unused so that a zero id is always empty
    std::vector<std::uint32_t> free;
};

SlotTable& Table()
{
    static SlotTable table;
    return table;
}

} // namespace

HandleTarget::HandleTarget()
{
    SlotTable& table = Table();
    if (table.free.empty()) {
        table.slots.push_back(Slot{});
        id.index = static_cast<std::uint32_t>(table.slots.size() - 1);
    } else {
        id.index = table.free.back();
        table.free.pop_back();
    }
    Slot& slot = table.slots[id.index];
    slot.target = this;
    id.generation = slot.generation;
}

HandleTarget::~HandleTarget()
{
    SlotTable& table = Table();
    Slot& slot = table.slots[id.index];
    slot.target = nullptr;
    // Generation 0 is reserved for "no target", so the counter skips it when it wraps.
    slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
    table.free.push_back(id.index);
}

HandleTarget* HandleTarget::Resolve(HandleId handle)
{
    const SlotTable& table = Table();
    if (handle.index == 0 || handle.index >= table.slots.size()) {
        return nullptr;
    }
    const Slot& slot = table.slots[handle.index];
    return slot.generation == handle.generation ? slot.target : nullptr;
}

} // namespace facility
