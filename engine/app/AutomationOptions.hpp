#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/app/CommandLineArgs.hpp"
#include "engine/core/Result.hpp"

namespace facility {

// The options every run of the engine understands, for tests and automation: no devices, how long to run, a
// fixed frame length, where the player's files live, a last screenshot, a script of timed steps and a file for
// the frame's figures. Every value is checked here, so the rest of start-up sees only well-formed ones.
struct AutomationOptions {
    // The shortest and longest frame --fixed-dt takes: shorter frames would not move the game clock at all
    // once it has run a while, longer ones would skip most fixed steps.
    static constexpr float MinFixedDt = 0.001F;
    static constexpr float MaxFixedDt = 1.0F;

    bool headless = false;
    std::optional<long> frames;
    std::optional<float> seconds;
    std::optional<float> fixedDt;
    std::string dataDir;
    std::string screenshot;
    std::string script;
    std::string stats;

    // Reads the option `args` stands on, with its value, when it is one of these; false when it is not.
    Result<bool> Take(CommandLineArgs& args);
    static std::string_view Usage();
};

} // namespace facility
