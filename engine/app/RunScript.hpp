#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/ScriptStep.hpp"
#include "engine/core/Result.hpp"

namespace facility {

// A script of timed steps run against the game (--script FILE): a JSON list of step objects. The reader is
// strict and bounded, since scripts come from outside: unknown actions or fields, values of the wrong kind or
// out of range are refused with the file and the step's number (counted from 1).
struct RunScript {
    static constexpr std::size_t MaxBytes = 1024 * 1024;
    static constexpr std::size_t MaxSteps = 10000;
    static constexpr std::size_t MaxTextBytes = 1024;

    std::string fileName; // as messages name the script
    std::vector<ScriptStep> steps;

    static Result<RunScript> Parse(std::string_view text, std::string fileName);
    static Result<RunScript> Load(const std::filesystem::path& path);
};

} // namespace facility
