/*
 * Writes a finished layout out as JSON without changing it. Small helpers turn lists of names, the
 * grid and the per-shape tables into values, and `LayoutToJson` puts them together under fixed
 * member names.
 */
#include "game/facility/LayoutJson.hpp"

#include <string>
#include <utility>
#include <vector>

namespace facility {

namespace {

Json Strings(const std::vector<std::string>& texts)
{
    std::vector<Json> items;
    items.reserve(texts.size());
    for (const std::string& text : texts) {
        items.push_back(Json::FromString(text));
    }
    return Json::FromArray(items);
}

// The outer array follows the grid's first index, so a reader finds cell (x, y) at [x][y], not at
// [y][x].
Json MapTempJson(const MapTempGrid& grid)
{
    std::vector<Json> columns;
    for (const auto& column : grid) {
        std::vector<Json> cells;
        for (const int value : column) {
            cells.push_back(Json::FromInt(value));
        }
        columns.push_back(Json::FromArray(cells));
    }
    return Json::FromArray(columns);
}

// One member per shape code, "1" to "5".
template <typename Make>
Json ByShape(Make make)
{
    // The keys are the numeric shape codes as text, so renumbering the shapes changes the output.
    std::vector<std::pair<std::string, Json>> members;
    for (int shape = ROOM1; shape <= ROOM4; ++shape) {
        members.emplace_back(std::to_string(shape), make(shape));
    }
    return Json::FromObject(members);
}

} // namespace

Json LayoutToJson(const FacilityLayout& layout)
{
    // Unfilled slots are written as empty strings, which keeps a name's place in the array equal
    // to its slot number.
    const Json mapRoom = ByShape([&layout](int shape) { return Strings(layout.MapRoom.at(shape)); });
    const Json counts = ByShape([&layout](int shape) {
        std::vector<Json> zones;
        for (const int count : layout.counts.at(shape)) {
            zones.push_back(Json::FromInt(count));
        }
        return Json::FromArray(zones);
    });
    return Json::FromObject({
        {"seed", Json::FromInt(layout.randomSeed)},
        {"AccessCode", Json::FromString(layout.AccessCode)},
        {"MTCode", Json::FromString(layout.MTCode)},
        {"MapTemp", MapTempJson(layout.MapTemp)},
        {"MapRoom", mapRoom},
        {"MaxRooms", Json::FromInt(layout.MaxRooms)},
        {"counts", counts},
        {"log", Strings(layout.log)},
    });
}

} // namespace facility
