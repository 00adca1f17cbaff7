#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DrawSource.hpp"
#include "game/facility/FacilityLayout.hpp"

namespace facility {

// How a forced name finds its slot.
enum class ForcedSlot {
    Set,      // written at its slot, replacing what is there
    SetDrawn, // written at its slot, scaled by a float draw instead of a fixed fraction
    Search,   // SetRoom: the first free slot from its position within its zone's range
};

// One row of the forced room table. Its slot (or search start) is the zone's first slot of the shape plus
// fl(count of the shape in the zone × fraction) plus offset.
struct ForcedRoom {
    std::string_view name;
    int shape;
    ForcedSlot kind;
    int zone;
    float fraction;
    int offset;
};

// Writes the story rooms, exits and machinery rooms into MapRoom once the layout's counts are final, so
// each appears once in a chosen part of its zone. Light containment owns a shape's first slots, heavy
// containment the next ones and the entrance zone the rest, as the instancing reaches them from the top row.
class ForcedRoomTable {
public:
    ForcedRoomTable(FacilityLayout& target, DrawSource& source) : layout(target), draws(source) {}

    // The table, in the order it is written.
    static std::span<const ForcedRoom> Rooms();

    // Writes every row of the table in order; the only draw is room3storage's float.
    void Write();
    // Puts the name into the first free slot from `pos`; a second pass starts at min_pos + 1.
    bool SetRoom(std::string_view room_name, int room_type, int pos, int min_pos, int max_pos);

    // Logs a warning for every name of the table that is not in `placedNames`; the instancing calls it after
    // the last row, so a lost exit or story room is never silent.
    static void WarnUnplaced(std::span<const std::string> placedNames);

private:
    void WriteRoom(const ForcedRoom& room);
    [[nodiscard]] bool IsFree(int room_type, int slot) const;
    [[nodiscard]] int FirstSlotOfZone(int shape, int zone) const;

    FacilityLayout& layout;
    DrawSource& draws;
};

} // namespace facility
