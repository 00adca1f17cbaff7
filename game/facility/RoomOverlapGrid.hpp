#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Bounds.hpp"
#include "engine/core/Handle.hpp"

namespace facility {

class BoxCollider;
class Rooms;

// The entry volumes of a level's rooms, shrunk by a factor, filed under the cells of the facility grid they
// cover, so that a room is checked against the rooms near it instead of against every room. A room that moved or
// turned is filed again with Moved.
class RoomOverlapGrid {
public:
    RoomOverlapGrid(const std::vector<Rooms*>& rooms, float shrink);

    void Moved(const Rooms& room);
    // The other rooms whose shrunk entry volumes meet that of `room`, in the order of the list given.
    [[nodiscard]] std::vector<Rooms*> Touching(const Rooms& room) const;

private:
    struct Entry {
        Rooms* room = nullptr;
        Handle<BoxCollider> volume;
        std::optional<Bounds> bounds;
        std::vector<std::int64_t> cells;
    };

    void File(std::size_t index);
    void Unfile(std::size_t index);
    [[nodiscard]] std::vector<std::int64_t> CellsOf(const Bounds& box) const;

    float shrink;
    std::vector<Entry> entries;
    std::unordered_map<const Rooms*, std::size_t> indexOf;
    std::unordered_map<std::int64_t, std::vector<std::size_t>> filed;
};

} // namespace facility
