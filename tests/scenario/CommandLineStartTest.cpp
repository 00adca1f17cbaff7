/*
 * Parses argument lists, lets CommandLineStart fill a fresh MainMenuPreferences from the result
 * and compares the record field by field with an expected one. Parsing has to succeed first, since
 * both Wanted and Fill take the parsed line.
 */
#include "apps/common/CommandLineStart.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/gameflow/MainMenuPreferences.hpp"

namespace facility {
namespace {

TEST(Scenario_CommandLineStart, FillsTheHandOverRecordAsTheMenuWould)
{
    // The defaults describe a record without a start, so a case names just the fields its options
    // change. The server flag is the one that defaults to true: hosting or playing alone keeps it,
    // and the join case turns it off.
    struct Expected {
        std::string loadSave{}, originalSeed{}, saveName{}, mapName{}, ip{};
        int mapSeed = 0, port = 0;
        bool intro = false, easy = false, normal = false, hard = false, server = true;
    };
    struct Case {
        const char* name;
        std::vector<std::string_view> args;
        Expected record;
    };
    // Without a difficulty option a new game counts as easy, while euclid gives normal and keter
    // gives hard. A map start sets none of the three.
    const Case cases[] = {
        {"a new game", {"--new-game"}, {.saveName = "unnamed", .easy = true}},
        {"a seed at keter with the intro",
         {"--new-game", "--seed", "abc", "--difficulty", "keter", "--intro"},
         {.originalSeed = "abc", .saveName = "unnamed", .mapSeed = 346, .intro = true, .hard = true}},
        {"euclid hosted on a port",
         {"--new-game", "--difficulty", "euclid", "--host", "9000"},
         {.saveName = "unnamed", .port = 9000, .normal = true}},
        {"a saved game", {"--load", "first"}, {.loadSave = "first", .saveName = "first"}},
        {"a map file leaves the difficulty off", {"--map", "tower"}, {.saveName = "unnamed", .mapName = "tower"}},
        {"a join", {"--join", "127.0.0.1:7777"}, {.ip = "127.0.0.1", .port = 7777, .server = false}},
    };
    for (const Case& c : cases) {
        const auto line = CommandLine::Parse(c.args);
        ASSERT_TRUE(line.ok()) << c.name << ": " << line.error();
        EXPECT_TRUE(CommandLineStart::Wanted(*line)) << c.name;
        MainMenuPreferences record;
        CommandLineStart::Fill(*line, record);
        const Expected& e = c.record;
        EXPECT_EQ(record.loadSave, e.loadSave) << c.name;
        EXPECT_EQ(record.originalSeed, e.originalSeed) << c.name;
        EXPECT_EQ(record.mapSeed, e.mapSeed) << c.name;
        EXPECT_EQ(record.saveName, e.saveName) << c.name;
        EXPECT_EQ(record.mapName, e.mapName) << c.name;
        EXPECT_EQ(record.ip, e.ip) << c.name;
        EXPECT_EQ(record.port, e.port) << c.name;
        // The five flags are compared as one array, so a failure prints them side by side in the
        // order the message gives.
        EXPECT_EQ((std::array{record.intro, record.easy, record.normal, record.hard, record.server}),
                  (std::array{e.intro, e.easy, e.normal, e.hard, e.server}))
            << c.name << ": intro, easy, normal, hard, server";
    }
    // An option that parses well but starts no game leaves the menu in charge.
    EXPECT_FALSE(CommandLineStart::Wanted(*CommandLine::Parse(std::vector<std::string_view>{"--headless"})));
}

} // namespace
} // namespace facility
