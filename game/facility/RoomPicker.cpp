#include "game/facility/RoomPicker.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Text.hpp"
#include "game/facility/MapGrid.hpp"

namespace facility {

namespace {

std::string WithoutSpaces(std::string_view text)
{
    std::string result(text);
    std::erase(result, ' ');
    return result;
}

} // namespace

RoomChoice RoomPicker::Choose(int zone, int shape, int row, std::string_view name, DrawSource& draws) const
{
    RoomChoice choice;
    choice.name = StandInName(name, zone, row);
    if (!choice.name.empty()) {
        choice.index = FindByName(choice.name);
    }
    // Tests whether an index is present, not its value, so a match on template 0 counts.
    if (choice.index) {
        choice.byName = true;
        choice.buildsTunnels = choice.name == "room2tunnel";
        return choice;
    }
    choice.index = PickByWeight(zone, shape, draws);
    return choice;
}

std::string RoomPicker::StandInName(std::string_view name, int zone, int row)
{
    if (name != "room4info" || zone == 1) {
        return std::string(name);
    }
    Log::Warning("Error: " + std::string(name) + " with zone " + std::to_string(zone - 1) + " placed in zone " +
                 std::to_string(GetZone(row)));
    if (zone == 3) {
        return "room4z3";
    }
    return zone == 2 ? "room4tunnels" : std::string(name);
}

std::optional<std::size_t> RoomPicker::FindByName(std::string_view name) const
{
    const std::string wanted = WithoutSpaces(name);
    for (std::size_t i = 0; i < templates.size(); ++i) {
        if (EqualsIgnoreCaseAscii(WithoutSpaces(templates[i].roomName), wanted)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> RoomPicker::PickByWeight(int zone, int shape, DrawSource& draws) const
{
    // A template listing the zone twice is a candidate twice.
    std::vector<std::size_t> candidates;
    int total = 0;
    for (std::size_t i = 0; i < templates.size(); ++i) {
        const RoomCandidate& room = templates[i];
        // A spawnOnce template can be reached by name but never by the draw.
        if (room.Shape != shape || room.spawnOnce) {
            continue;
        }
        for (const int listed : room.zone) {
            if (listed == zone) {
                candidates.push_back(i);
                total += room.Commonness;
            }
        }
    }
    const int a = draws.Range(0, total + 1);
    if (candidates.empty()) {
        Log::Warning("No room for zone " + std::to_string(zone) + " shape " + std::to_string(shape));
        return std::nullopt;
    }
    int sum = 0;
    for (const std::size_t i : candidates) {
        const int weight = templates[i].Commonness;
        // With weights 50 and 10, draws 1 to 50 pick the first candidate and 51 to 60 the second.
        // A draw of 0 fits no interval and ends at the first candidate below.
        if (sum < a && a <= sum + weight) {
            return i;
        }
        sum += weight;
    }
    return candidates.front();
}

} // namespace facility
