/*
 * Converts a decoded ZqMap into one Json object. ZqMapJson gathers name and value pairs in a list,
 * adds the optional ones only where they apply, and builds the object from the list at the end;
 * RoomJson supplies each entry of the room array.
 */
#include "game/facility/ZqMapJson.hpp"

#include <string>
#include <utility>
#include <vector>

namespace facility {

namespace {

// Stored codes stand beside the values derived from them, so a dump can be checked against the
// file: x 0 appears with column 18, turnCode 1 with turn 270.
Json RoomJson(const ZqMapRoom& room)
{
    return Json::FromObject({
        {"x", Json::FromInt(room.x)},
        {"column", Json::FromInt(room.column)},
        {"row", Json::FromInt(room.row)},
        {"name", Json::FromString(room.name)},
        {"turnCode", Json::FromInt(room.turnCode)},
        {"turn", Json::FromInt(room.turn)},
        {"ignoredText", Json::FromString(room.ignoredText)},
        {"ignoredFloat", Json::FromFloat(room.ignoredFloat)},
        {"position", Json::FromArray({Json::FromFloat(room.position.x), Json::FromFloat(room.position.y),
                                      Json::FromFloat(room.position.z)})},
    });
}

} // namespace

Json ZqMapJson(const ZqMap& map)
{
    const bool two = map.variant == ZqMapVariant::Two;
    std::vector<std::pair<std::string, Json>> members{{"variant", Json::FromString(two ? "zqmap2" : "zqmap")}};
    if (two) {
        std::vector<Json> lines;
        for (const std::string& line : map.headerLines) {
            lines.push_back(Json::FromString(line));
        }
        members.emplace_back("headerLines", Json::FromArray(lines));
        // The count as stored in the file; it can be negative, or larger than the room array when
        // reading stopped early.
        members.emplace_back("count", Json::FromInt(map.count));
    }
    std::vector<Json> rooms;
    rooms.reserve(map.rooms.size());
    for (const ZqMapRoom& room : map.rooms) {
        rooms.push_back(RoomJson(room));
    }
    members.emplace_back("rooms", Json::FromArray(rooms));
    // Left out when reading succeeded, so the member's presence tells a reader that the file was
    // not read through.
    if (map.error) {
        members.emplace_back(
            "error", Json::FromObject({{"reason", Json::FromString(map.error->reason)},
                                       {"offset", Json::FromInt(static_cast<std::int64_t>(map.error->offset))}}));
    }
    return Json::FromObject(members);
}

} // namespace facility
