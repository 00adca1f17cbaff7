/*
 * Runs a command-line tool whose first argument picks the command. Each ToolCommand puts its own
 * address in one shared list as it is constructed, so that must happen before main looks a name
 * up. The lookup and the usage text both read the list through Commands(), which sorts it first.
 */
#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "apps/tools/ToolCommand.hpp"

namespace facility::tool {

namespace {

// The list is created on the first call, so a ToolCommand constructed before main finds it ready
// whatever the order of static initialisation.
std::vector<const ToolCommand*>& Registry()
{
    static std::vector<const ToolCommand*> commands;
    return commands;
}

void PrintUsage(FILE* stream)
{
    std::fputs("Usage: facility-tool COMMAND [ARGS]\n\nHeadless commands for tests, benchmarks and content "
               "checks.\n\nCommands:\n  help\n      show this text\n",
               stream);
    for (const ToolCommand* command : Commands()) {
        // The precision limits the print to size() characters, so the text needs no terminating
        // null.
        std::fprintf(stream, "  %.*s\n", static_cast<int>(command->usage.size()), command->usage.data());
    }
}

} // namespace

ToolCommand::ToolCommand(std::string_view commandName, std::string_view commandUsage, Run commandRun)
    : name(commandName), usage(commandUsage), run(commandRun)
{
    Registry().push_back(this);
}

const std::vector<const ToolCommand*>& Commands()
{
    auto& commands = Registry();
    std::sort(commands.begin(), commands.end(),
              [](const ToolCommand* a, const ToolCommand* b) { return a->name < b->name; });
    return commands;
}

} // namespace facility::tool

int main(int argc, char** argv)
{
    using facility::tool::Commands;
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty()) {
        facility::tool::PrintUsage(stderr);
        return 2;
    }
    if (args[0] == "help" || args[0] == "--help") {
        facility::tool::PrintUsage(stdout);
        return 0;
    }
    for (const auto* command : Commands()) {
        if (command->name == args[0]) {
            // The command gets what follows its own name: "x a b" hands a and b to x. The span
            // points into args, which outlives the call.
            return command->run(std::span(args).subspan(1));
        }
    }
    std::fprintf(stderr, "facility-tool: unknown command '%.*s' (see help)\n", static_cast<int>(args[0].size()),
                 args[0].data());
    return 2;
}
