/*
 * Answers which rooms' shrunk entry volumes overlap by comparing only rooms filed under a common
 * grid cell. The constructor files each room's bounds as they are at that time, and Touching works
 * from these stored bounds. Moved must therefore follow a change of a room's place or rotation, or
 * later answers use the old one.
 */
#include "game/facility/RoomOverlapGrid.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "game/facility/MapGrid.hpp"
#include "game/facility/RoomVolumes.hpp"
#include "game/facility/Rooms.hpp"

namespace facility {

namespace {

// Puts x in the upper and z in the lower 32 bits. The unsigned cast keeps a negative z from
// spilling into x's half: (1, -1) gives 0x00000001FFFFFFFF.
std::int64_t CellKey(int x, int z) { return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::uint32_t>(z); }

// Rounds down, not toward zero, so half a cell below the origin lies in cell -1 and not in cell 0.
int CellOf(float coordinate) { return static_cast<int>(std::floor(coordinate / CellSize)); }

} // namespace

RoomOverlapGrid::RoomOverlapGrid(const std::vector<Rooms*>& rooms, float shrinkFactor) : shrink(shrinkFactor)
{
    entries.reserve(rooms.size());
    for (Rooms* room : rooms) {
        indexOf.emplace(room, entries.size());
        entries.push_back({room, EntryVolume(room->gameObject()), std::nullopt, {}});
        File(entries.size() - 1);
    }
}

void RoomOverlapGrid::Moved(const Rooms& room)
{
    const auto found = indexOf.find(&room);
    if (found == indexOf.end()) {
        return;
    }
    // Unfile goes first, because File overwrites the cell list that tells where the room was
    // filed.
    Unfile(found->second);
    File(found->second);
}

std::vector<Rooms*> RoomOverlapGrid::Touching(const Rooms& room) const
{
    const auto found = indexOf.find(&room);
    if (found == indexOf.end() || !entries[found->second].bounds) {
        return {};
    }
    const Entry& own = entries[found->second];
    std::vector<std::size_t> near;
    for (const std::int64_t cell : own.cells) {
        const auto rooms = filed.find(cell);
        if (rooms == filed.end()) {
            continue;
        }
        for (const std::size_t index : rooms->second) {
            // A filed room has bounds, since File gives cells only to entries with bounds.
            if (index != found->second && entries[index].bounds->Intersects(*own.bounds)) {
                near.push_back(index);
            }
        }
    }
    // A room sharing several cells is found several times. Sorting brings repeats together for
    // unique and restores list order: 4, 1, 4 becomes 1, 4.
    std::sort(near.begin(), near.end());
    near.erase(std::unique(near.begin(), near.end()), near.end());
    std::vector<Rooms*> touching;
    touching.reserve(near.size());
    for (const std::size_t index : near) {
        touching.push_back(entries[index].room);
    }
    return touching;
}

void RoomOverlapGrid::File(std::size_t index)
{
    Entry& entry = entries[index];
    const BoxCollider* volume = entry.volume.Get();
    // Without a volume the entry gets neither bounds nor cells, so it touches nothing.
    entry.bounds = volume != nullptr ? std::optional(Scaled(volume->bounds(), shrink)) : std::nullopt;
    entry.cells = entry.bounds ? CellsOf(*entry.bounds) : std::vector<std::int64_t>{};
    for (const std::int64_t cell : entry.cells) {
        filed[cell].push_back(index);
    }
}

void RoomOverlapGrid::Unfile(std::size_t index)
{
    for (const std::int64_t cell : entries[index].cells) {
        std::vector<std::size_t>& rooms = filed[cell];
        rooms.erase(std::remove(rooms.begin(), rooms.end(), index), rooms.end());
    }
    entries[index].cells.clear();
}

// Both ends are included: a box reaching from half a cell below zero to half a cell above covers
// cells -1 and 0 on that axis. Height is left to Intersects.
std::vector<std::int64_t> RoomOverlapGrid::CellsOf(const Bounds& box) const
{
    std::vector<std::int64_t> cells;
    for (int x = CellOf(box.min.x); x <= CellOf(box.max.x); ++x) {
        for (int z = CellOf(box.min.z); z <= CellOf(box.max.z); ++z) {
            cells.push_back(CellKey(x, z));
        }
    }
    return cells;
}

} // namespace facility
