#include <cstdio>
#include <string_view>
#include <vector>

#include "engine/app/CommandLine.hpp"

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const auto line = facility::CommandLine::Parse(args);
    if (!line.ok()) {
        std::fprintf(stderr, "facility: %s (see --help)\n", line.error().c_str());
        return 2;
    }
    if (line->help) {
        const auto usage = facility::CommandLine::Usage();
        std::fwrite(usage.data(), 1, usage.size(), stdout);
        return 0;
    }
    if (line->version) {
        std::puts("facility 0.1.0");
        return 0;
    }
    std::fputs("facility: the game cannot start yet: its start-up scenes are still being built.\n", stderr);
    return 1;
}
