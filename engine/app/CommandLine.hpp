#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Result.hpp"

namespace facility {

// What the game was asked to do on its command line. Every option is checked here, so the rest of start-up
// sees only well-formed values.
struct CommandLine {
    enum class Difficulty { Safe, Euclid, Keter };

    bool help = false;
    bool version = false;

    // Starting a game at once, as the menu would.
    bool newGame = false;
    std::string seed;
    Difficulty difficulty = Difficulty::Safe;
    bool intro = false;
    bool noTap = false;
    std::string load;
    std::string map;

    // Two players.
    std::optional<int> hostPort;
    std::string joinAddress;
    int joinPort = 0;

    // Runs under test and automation.
    bool headless = false;
    std::optional<long> frames;
    std::optional<float> seconds;
    std::optional<float> fixedDt;
    std::string dataDir;
    std::string screenshot;
    std::string script;

    static Result<CommandLine> Parse(std::span<const std::string_view> args);
    static std::string_view Usage();
};

} // namespace facility
