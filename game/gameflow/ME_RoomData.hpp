#pragma once

#include <concepts>
#include <string_view>
#include <type_traits>

namespace facility {

// One map-editor cell in a template file.
struct ME_RoomData {
    static constexpr std::string_view className = "ME_RoomData";

    float posx = 0;
    float posz = 0;

    friend bool operator==(const ME_RoomData&, const ME_RoomData&) = default;
};

// Calls `visit(name, field)` for every field in saved order; the names are the member names in the file.
template <typename Record, typename Visit>
requires std::same_as<std::remove_const_t<Record>, ME_RoomData>
void VisitFields(Record& record, Visit&& visit)
{
    visit("posx", record.posx);
    visit("posz", record.posz);
}

} // namespace facility
