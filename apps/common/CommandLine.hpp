#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/app/AutomationOptions.hpp"
#include "engine/core/Result.hpp"

namespace facility {

// What the game was asked to do on its command line: start a game at once as the menu would, host or join
// one, and the engine's automation options. Every option is checked here, so the rest of start-up sees only
// well-formed values.
struct CommandLine : AutomationOptions {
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

    static Result<CommandLine> Parse(std::span<const std::string_view> args);
    static std::string Usage();
};

} // namespace facility
