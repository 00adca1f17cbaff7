/*
 * Reserves slots in the layout for rooms that must appear, before ordinary rooms are chosen. Write
 * goes through the table in order, and WriteRoom turns each row's fraction of its zone into a slot
 * number. Set and SetDrawn rows write to that slot directly, while Search rows go through SetRoom
 * to find a free one near it. Problems are recorded as warnings in the layout and do not stop the
 * rest.
 */
#include "game/facility/ForcedRoomTable.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace facility {

namespace {

using enum ForcedSlot;

// Row order matters: a Search row takes a slot only if the rows before it left it free, while a
// Set row writes over whatever name is there. The array size must follow the rows, since too few
// rows would leave blank entries at the end.
constexpr std::array<ForcedRoom, 53> table = {{
    // Light containment.
    {"start", ROOM1, Set, 0, 0.0F, 0},
    {"roompj", ROOM1, Search, 0, 0.1F, 0},
    {"room178", ROOM1, Search, 0, 0.2F, 0},
    {"914", ROOM1, Search, 0, 0.3F, 0},
    {"room1archive", ROOM1, Search, 0, 0.5F, 0},
    {"room205", ROOM1, Search, 0, 0.6F, 0},
    {"lockroom", ROOM2C, Set, 0, 0.0F, 0},
    {"room2closets", ROOM2, Set, 0, 0.0F, 0},
    {"room2testroom2", ROOM2, Search, 0, 0.1F, 0},
    {"room2vyrs", ROOM2, Search, 0, 0.2F, 0},
    {"room2storage", ROOM2, Search, 0, 0.3F, 0},
    {"room2test1074", ROOM2, Search, 0, 0.35F, 0},
    {"room2gw_b", ROOM2, Search, 0, 0.4F, 0},
    {"room2sl", ROOM2, Search, 0, 0.5F, 0},
    {"room012", ROOM2, Search, 0, 0.55F, 0},
    {"room2vyrs2", ROOM2, Search, 0, 0.6F, 0},
    {"room1123", ROOM2, Search, 0, 0.7F, 0},
    {"room2elevator", ROOM2, Search, 0, 0.85F, 0},
    {"room3storage", ROOM3, SetDrawn, 0, 0.0F, 0},
    {"room1162", ROOM2C, Set, 0, 0.5F, 0},
    {"room4info", ROOM4, Set, 0, 0.3F, 0},
    // Heavy containment.
    {"room079", ROOM1, Search, 1, 0.15F, 0},
    {"room106", ROOM1, Search, 1, 0.1F, 0},
    {"008", ROOM1, Search, 1, 0.4F, 0},
    {"room035", ROOM1, Search, 1, 0.5F, 0},
    {"coffin", ROOM1, Search, 1, 0.7F, 0},
    {"room2nuke", ROOM2, Set, 1, 0.1F, 0},
    {"room2tunnel", ROOM2, Search, 1, 0.25F, 0},
    {"room049", ROOM2, Search, 1, 0.4F, 0},
    {"room2shaft", ROOM2, Search, 1, 0.6F, 0},
    {"testroom", ROOM2, Search, 1, 0.7F, 0},
    {"room2servers", ROOM2, Search, 1, 0.9F, 0},
    {"room513", ROOM3, Set, 1, 0.3F, 0},
    {"room966", ROOM3, Set, 1, 0.6F, 0},
    {"room2cpit", ROOM2C, Set, 1, 0.5F, 0},
    // Entrance zone.
    {"exit1", ROOM1, Set, 2, 0.0F, 2},
    {"gateaentrance", ROOM1, Set, 2, 0.0F, 1},
    {"room1lifts", ROOM1, Set, 2, 0.0F, 0},
    {"room2poffices", ROOM2, Set, 2, 0.1F, 0},
    {"room2cafeteria", ROOM2, Search, 2, 0.2F, 0},
    {"room2sroom", ROOM2, Search, 2, 0.3F, 0},
    {"room2servers2", ROOM2, Search, 2, 0.4F, 0},
    {"room2offices", ROOM2, Search, 2, 0.45F, 0},
    {"room2offices4", ROOM2, Search, 2, 0.5F, 0},
    {"room860", ROOM2, Search, 2, 0.6F, 0},
    {"medibay", ROOM2, Search, 2, 0.7F, 0},
    {"room2poffices2", ROOM2, Search, 2, 0.8F, 0},
    {"room2offices2", ROOM2, Search, 2, 0.9F, 0},
    {"room2ccont", ROOM2C, Set, 2, 0.0F, 0},
    {"lockroom2", ROOM2C, Set, 2, 0.0F, 1},
    {"room3servers", ROOM3, Set, 2, 0.3F, 0},
    {"room3servers2", ROOM3, Set, 2, 0.7F, 0},
    {"room3offices", ROOM3, Set, 2, 0.5F, 0},
}};

// fl(count × fraction), the product rounded to single precision before the floor: 10 × 0.7 gives 7, not 6.
int ScaledSlot(int count, float fraction)
{
    const float product = static_cast<float>(count) * fraction;
    return static_cast<int>(std::floor(product));
}

} // namespace

std::span<const ForcedRoom> ForcedRoomTable::Rooms() { return table; }

void ForcedRoomTable::Write()
{
    for (const ForcedRoom& room : table) {
        WriteRoom(room);
    }
}

void ForcedRoomTable::WriteRoom(const ForcedRoom& room)
{
    // With 12 rooms of a shape in zone 0 and 10 in zone 1, a zone 1 row with fraction 0.4 starts
    // at slot 12 + 4 = 16, and its search range is 12 to 21.
    const int first = FirstSlotOfZone(room.shape, room.zone);
    const int count = layout.Count(room.shape, room.zone);
    // A number is drawn for SetDrawn rows alone, so adding or moving such a row shifts the later
    // results of the same generator.
    const float fraction = room.kind == SetDrawn ? draws.Range(0.2F, 0.8F) : room.fraction;
    const int slot = first + ScaledSlot(count, fraction) + room.offset;
    if (room.kind == Search) {
        // Light containment's slot 0 belongs to the start room, so its searches begin their range at 1.
        const int min_pos = room.zone == 0 ? 1 : first;
        SetRoom(room.name, room.shape, slot, min_pos, first + count - 1);
        return;
    }
    if (slot < 0 || slot >= layout.MaxRooms) {
        layout.Record(LogLevel::Warning, "Can't place " + std::string(room.name) + " in slot " + std::to_string(slot) +
                                             ": beyond MaxRooms");
        return;
    }
    layout.MapRoom.at(room.shape).at(slot) = room.name;
}

bool ForcedRoomTable::SetRoom(std::string_view room_name, int room_type, int pos, int min_pos, int max_pos)
{
    // The range is empty when the zone has no room of this shape, or in light containment when it
    // has just one, which is slot 0.
    if (max_pos < min_pos) {
        layout.Record(LogLevel::Warning, "Can't place " + std::string(room_name));
        return false;
    }
    int slot = pos;
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            // The second pass looks at its first slot even when that lies beyond max_pos.
            slot = min_pos + 1;
        }
        // The slot is looked at before it is compared with max_pos. With pos 5, min_pos 1 and
        // max_pos 7 the order is 5, 6, 7 and then 2 to 7.
        do {
            if (IsFree(room_type, slot)) {
                layout.MapRoom.at(room_type).at(slot) = room_name;
                return true;
            }
            ++slot;
        } while (slot <= max_pos);
    }
    layout.Record(LogLevel::Warning, "couldn't place " + std::string(room_name));
    return false;
}

// Compares the table with the names of the rooms that were really placed, so it belongs after
// placement. The warnings go to the engine log alone and are not kept in the layout.
void ForcedRoomTable::WarnUnplaced(std::span<const std::string> placedNames)
{
    for (const ForcedRoom& room : table) {
        if (std::find(placedNames.begin(), placedNames.end(), room.name) == placedNames.end()) {
            Log::Warning("Forced room " + std::string(room.name) + " was not placed");
        }
    }
}

bool ForcedRoomTable::IsFree(int room_type, int slot) const
{
    // A slot at or beyond MaxRooms counts as taken.
    return slot >= 0 && slot < layout.MaxRooms && layout.MapRoom.at(room_type).at(slot).empty();
}

// The slots of a shape run zone after zone, so a zone starts at the sum of the counts before it:
// counts of 12, 10 and 8 give 0, 12 and 22.
int ForcedRoomTable::FirstSlotOfZone(int shape, int zone) const
{
    int first = 0;
    for (int earlier = 0; earlier < zone; ++earlier) {
        first += layout.Count(shape, earlier);
    }
    return first;
}

} // namespace facility
