/*
 * Runs the command line parser over argument lists without starting a game. One test reads back
 * the field behind each option, the other checks the exact text of the refusals. Refusals come in
 * two kinds: a single option with a bad or absent value, and options that are fine alone but do
 * not go together.
 */
#include "apps/common/CommandLine.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace facility {
namespace {

// Lets the tests pass a braced list, which becomes the vector here. The views point at string
// literals, which outlive the call.
Result<CommandLine> Parse(std::vector<std::string_view> args) { return CommandLine::Parse(args); }

TEST(App_CommandLine, ReadsEveryKindOfOption)
{
    // All of these may stand on one line because --new-game is the start that --seed, --intro,
    // --no-tap and --host ask for.
    const auto line = Parse({"--new-game", "--seed",     "abc",        "--difficulty", "keter",        "--intro",
                             "--no-tap",   "--headless", "--frames",   "120",          "--seconds",    "2.5",
                             "--fixed-dt", "0.02",       "--data-dir", "/tmp/d",       "--screenshot", "last.png",
                             "--script",   "walk.json",  "--host",     "7777",         "--stats",      "frame.json"});
    ASSERT_TRUE(line.ok()) << line.error();
    EXPECT_TRUE(line->newGame);
    EXPECT_EQ(line->seed, "abc");
    EXPECT_EQ(line->difficulty, CommandLine::Difficulty::Keter);
    EXPECT_TRUE(line->intro && line->noTap && line->headless);
    EXPECT_EQ(line->frames, 120);
    EXPECT_EQ(line->seconds, 2.5F);
    // An exact comparison works here as long as the text is read to the float nearest to 0.02,
    // which is also what the literal gives.
    EXPECT_EQ(line->fixedDt, 0.02F);
    EXPECT_EQ(line->dataDir, "/tmp/d");
    EXPECT_EQ(line->screenshot, "last.png");
    EXPECT_EQ(line->script, "walk.json");
    EXPECT_EQ(line->stats, "frame.json");
    EXPECT_EQ(line->hostPort, 7777);
    EXPECT_TRUE(line->joinAddress.empty());

    // Joining excludes both hosting and the other starts, so it needs a line of its own. The
    // address is split at the colon into the text before it and the port after it.
    const auto join = Parse({"--join", "127.0.0.1:7777", "--no-tap"});
    ASSERT_TRUE(join.ok()) << join.error();
    EXPECT_EQ(join->joinAddress, "127.0.0.1");
    EXPECT_EQ(join->joinPort, 7777);
    // The host port is an optional, so a line without --host is told apart from one with any port
    // number.
    EXPECT_FALSE(join->hostPort.has_value());
}

TEST(App_CommandLine, RefusesMalformedAndConflictingOptions)
{
    struct Case {
        const char* name;
        std::vector<std::string_view> args;
        const char* error;
    };
    // The whole message is compared, so a change of wording in the parser has to be made here too.
    // A frame length of 1e-30 is positive and is refused by the lower bound of 0.001 alone. In the
    // case of host and join no start is given either, yet the clash of the two is what gets
    // reported, so that check comes before the one that asks for a start.
    const Case cases[] = {
        {"unknown option", {"--fly"}, "unknown option '--fly'"},
        {"missing value", {"--seed"}, "--seed needs a value"},
        {"bad difficulty", {"--new-game", "--difficulty", "hard"}, "--difficulty is safe, euclid or keter, not 'hard'"},
        {"port out of range", {"--host", "70000"}, "--host needs a port from 1 to 65535, not '70000'"},
        {"join without port", {"--join", "localhost"}, "--join needs ADDRESS:PORT, not 'localhost'"},
        {"zero frames", {"--frames", "0"}, "--frames needs a whole number of at least 1, not '0'"},
        {"negative frame length",
         {"--fixed-dt", "-1"},
         "--fixed-dt needs a frame length from 0.001 to 1 seconds, not '-1'"},
        {"frame too short to move the clock",
         {"--fixed-dt", "1e-30"},
         "--fixed-dt needs a frame length from 0.001 to 1 seconds, not '1e-30'"},
        {"frame longer than a second",
         {"--fixed-dt", "2"},
         "--fixed-dt needs a frame length from 0.001 to 1 seconds, not '2'"},
        {"empty saved game name", {"--load", ""}, "--load needs a value, not an empty one"},
        {"empty data folder", {"--data-dir", ""}, "--data-dir needs a value, not an empty one"},
        {"empty script", {"--script", ""}, "--script needs a value, not an empty one"},
        {"two ways to start", {"--new-game", "--load", "a"}, "choose one of --new-game, --load and --map"},
        {"host and join", {"--host", "1", "--join", "a:2"}, "choose either --host or --join"},
        {"seed without a new game", {"--seed", "x"}, "--seed and --intro go with --new-game"},
        {"join with a start",
         {"--map", "m", "--join", "a:2"},
         "--join starts a game of its own; leave out --new-game, --load and --map"},
        {"host without a start", {"--host", "7777"}, "--host goes with --new-game, --load or --map"},
        {"no tap without a start",
         {"--no-tap"},
         "--no-tap goes with a game start: --new-game, --load, --map or --join"},
    };
    for (const auto& c : cases) {
        const auto line = Parse(c.args);
        EXPECT_FALSE(line.ok()) << c.name;
        EXPECT_EQ(line.error(), c.error) << c.name;
    }
}

} // namespace
} // namespace facility
