#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/Handle.hpp"

namespace facility {

class GameObject;

// The scene objects whose pose or drawn state changed: moved, reparented, activated or deactivated, a behaviour
// enabled or disabled, a component added, marked for destruction or a field set by name. An entry stands for the
// object and everything under it. The services that mirror objects into a world of their own (the renderer, the
// physics world) each read the entries new to them and sync only those objects, so a level that stands still
// costs them nothing however large it is.
class ChangeFeed {
public:
    using Reader = std::size_t;

    // A reader that sees every change noted from now on.
    Reader AddReader();
    void RemoveReader(Reader reader);

    // Notes the object once however often it changes before every reader has seen it.
    void Note(GameObject& object);

    // Calls `each` with every live object noted since this reader's last read, oldest first, leaving out those
    // that lie under an object `each` was already given in this read (its entry covered them). Objects `each`
    // changes in turn are noted for the next read.
    template <typename Each>
    void Read(Reader reader, const Each& each)
    {
        const std::uint64_t end = firstSequence + entries.size();
        std::uint64_t& at = cursors[reader];
        const std::uint64_t from = at;
        at = end;
        for (std::uint64_t sequence = from; sequence < end; ++sequence) {
            GameObject* object = entries[static_cast<std::size_t>(sequence - firstSequence)].Get();
            if (object != nullptr && !UnderEarlierEntry(*object, from, sequence)) {
                each(*object);
            }
        }
        Trim();
    }

private:
    static constexpr std::uint64_t NoReader = ~std::uint64_t{0};

    // Drops the entries every reader has seen.
    void Trim();
    // An ancestor of the object has its latest entry in [from, before).
    static bool UnderEarlierEntry(const GameObject& object, std::uint64_t from, std::uint64_t before);

    std::deque<Handle<GameObject>> entries;
    std::uint64_t firstSequence = 1;    // the sequence number of entries.front(); 0 means "never noted"
    std::vector<std::uint64_t> cursors; // per reader, the first sequence number it has not seen
};

} // namespace facility
