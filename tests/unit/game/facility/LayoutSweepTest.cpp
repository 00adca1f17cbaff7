/*
 * Generates facility layouts for 504 seeds and checks what must hold whatever the seed: rooms in
 * each zone, and the start, gate and checkpoint rooms in the plan. A made-up template list feeds
 * the RoomPicker, so no game content has to be loaded. For each seed one Pcg32 goes first through
 * LayoutGenerator::Generate and then through RoomAssignment::PlanLevel. A second test repeats a
 * few seeds to show that one generation leaves no state behind for the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Pcg32.hpp"
#include "game/facility/ForcedRoomTable.hpp"
#include "game/facility/LayoutGenerator.hpp"
#include "game/facility/LayoutJson.hpp"
#include "game/facility/RoomAssignment.hpp"

namespace facility {
namespace {

// A plain room for every zone and shape, and a template for every name the generator asks for.
std::vector<RoomCandidate> Registry()
{
    std::vector<RoomCandidate> templates;
    for (int zone = 1; zone <= 3; ++zone) {
        for (int shape = ROOM1; shape <= ROOM4; ++shape) {
            templates.push_back(
                {"plain" + std::to_string(zone) + std::to_string(shape), {zone, 0, 0, 0}, shape, 50, false});
        }
    }
    // Forced rooms count their zones from 0 while the candidates above count from 1, so a forced
    // room of zone 0 is registered under zone 1.
    for (const ForcedRoom& room : ForcedRoomTable::Rooms()) {
        templates.push_back({std::string(room.name), {room.zone + 1, 0, 0, 0}, room.shape, 10, true});
    }
    for (const char* name : {"checkpoint1", "checkpoint2", "room4tunnels", "room4z3"}) {
        templates.push_back({name, {0, 0, 0, 0}, ROOM2, 0, true});
    }
    return templates;
}

std::vector<int> SweepSeeds()
{
    std::vector<int> seeds;
    for (int seed = -100; seed < 400; ++seed) {
        seeds.push_back(seed);
    }
    // The two ends of the int range join the sweep. The smallest int is written as a subtraction
    // because 2147483648 does not fit an int.
    for (const int seed : {2147483647, -2147483647 - 1, 1000000007, 123456789}) {
        seeds.push_back(seed);
    }
    return seeds;
}

TEST(Layout_Sweep, EveryLayoutHasItsZonesStartGatesAndCheckpoints)
{
    const std::vector<RoomCandidate> templates = Registry();
    const RoomPicker picker(templates);
    for (const int seed : SweepSeeds()) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Pcg32 generator;
        const FacilityLayout layout = LayoutGenerator::Generate(seed, generator);
        for (int zone = 0; zone < ZONEAMOUNT; ++zone) {
            int rooms = 0;
            for (int shape = ROOM1; shape <= ROOM4; ++shape) {
                rooms += layout.Count(shape, zone);
            }
            EXPECT_GT(rooms, 0) << "zone " << zone;
        }
        // Planning goes on drawing from the generator that Generate has already advanced, so the
        // order of these two calls is part of the result.
        const std::vector<PlannedRoom> planned = RoomAssignment::PlanLevel(layout, picker, generator);
        for (const char* name : {"start", "gateaentrance", "exit1", "checkpoint1", "checkpoint2"}) {
            const auto found = std::find_if(planned.begin(), planned.end(), [name](const PlannedRoom& room) {
                // The byName check keeps a room that was not chosen by its name from satisfying
                // the search.
                return room.choice.byName && room.choice.name == name;
            });
            EXPECT_NE(found, planned.end()) << name;
        }
    }
}

TEST(Layout_Sweep, TheSameSeedGivesTheSameLayoutAgain)
{
    for (const int seed : {0, 42, -7, 2024}) {
        Pcg32 first;
        Pcg32 second;
        const std::string once = LayoutToJson(LayoutGenerator::Generate(seed, first)).Dump();
        // Another seed in between must leave nothing behind.
        Pcg32 other;
        LayoutGenerator::Generate(seed + 1, other);
        EXPECT_EQ(LayoutToJson(LayoutGenerator::Generate(seed, second)).Dump(), once) << "seed " << seed;
    }
}

} // namespace
} // namespace facility
