#pragma once

#include <concepts>
#include <string_view>
#include <type_traits>

namespace facility {

// One squad member in a saved game.
struct NTF_save {
    static constexpr std::string_view className = "NTF_save";

    bool activated = false;
    bool playerDetected = false; // never filled: always false
    bool vyr173Detected = false;
    bool vyr173OnMe = false;
    bool vyr173Captured = false;

    friend bool operator==(const NTF_save&, const NTF_save&) = default;
};

// Calls `visit(name, field)` for every field in saved order; the names are the member names in the file.
template <typename Record, typename Visit>
requires std::same_as<std::remove_const_t<Record>, NTF_save>
void VisitFields(Record& record, Visit&& visit)
{
    visit("activated", record.activated);
    visit("playerDetected", record.playerDetected);
    visit("vyr173Detected", record.vyr173Detected);
    visit("vyr173OnMe", record.vyr173OnMe);
    visit("vyr173Captured", record.vyr173Captured);
}

} // namespace facility
