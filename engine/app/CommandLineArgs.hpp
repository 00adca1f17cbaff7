#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Result.hpp"

namespace facility {

// A walk over a program's arguments, one option at a time, for the parsers that share one command line.
class CommandLineArgs {
public:
    explicit CommandLineArgs(std::span<const std::string_view> arguments) : args(arguments) {}

    // Moves to the next option; false once every argument has been read.
    bool Next();
    [[nodiscard]] std::string_view option() const { return args[at]; }
    // The option's value, the argument after it; an absent or empty value is refused, so "not given" is never
    // mistaken for a value given as "".
    Result<std::string> Value();
    // The value, into `out`.
    Status ValueInto(std::string& out);

private:
    std::span<const std::string_view> args;
    std::size_t at = 0;
    bool started = false;
};

} // namespace facility
