#include <cstdio>
#include <string_view>
#include <vector>

namespace {

constexpr const char* usage = R"(Usage: facility-tool COMMAND [ARGS]

Headless commands for tests, benchmarks and content checks.

Commands:
  help                     show this text
)";

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "help" || args[0] == "--help") {
        std::fputs(usage, args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    std::fprintf(stderr, "facility-tool: unknown command '%.*s' (see help)\n", static_cast<int>(args[0].size()),
                 args[0].data());
    return 2;
}
