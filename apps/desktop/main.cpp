#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

constexpr const char* usage = R"(Usage: facility [options]

Starts the game.

Options:
  --help          show this text and exit
  --version       show the version and exit
)";

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(usage, stdout);
            return 0;
        }
        if (arg == "--version") {
            std::puts("facility 0.1.0");
            return 0;
        }
        std::fprintf(stderr, "facility: unknown option '%s' (see --help)\n", argv[i]);
        return 2;
    }
    std::fputs("facility: the game cannot start yet: its engine is still being built.\n", stderr);
    return 1;
}
