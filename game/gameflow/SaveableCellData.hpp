#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace facility {

// One inventory slot in a saved game.
struct SaveableCellData {
    static constexpr std::string_view className = "SaveableCellData";

    std::int32_t id = 0;
    std::optional<std::string> str;
    std::int32_t s1 = 0;
    std::int32_t it = 0;
    std::int32_t pickSound = 0;
    bool used = false;
    bool cupUsed = false;
    std::optional<std::string> cupName;
    std::optional<std::vector<std::optional<std::string>>> clipboardItems;
    std::int32_t battery = 0;

    friend bool operator==(const SaveableCellData&, const SaveableCellData&) = default;
};

// Calls `visit(name, field)` for every field in saved order; the names are the member names in the file.
template <typename Record, typename Visit>
requires std::same_as<std::remove_const_t<Record>, SaveableCellData>
void VisitFields(Record& record, Visit&& visit)
{
    visit("id", record.id);
    visit("str", record.str);
    visit("s1", record.s1);
    visit("it", record.it);
    visit("pickSound", record.pickSound);
    visit("used", record.used);
    visit("cupUsed", record.cupUsed);
    visit("cupName", record.cupName);
    visit("clipboardItems", record.clipboardItems);
    visit("battery", record.battery);
}

} // namespace facility
