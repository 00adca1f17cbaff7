/*
 * Turns the program's arguments into one checked CommandLine value, or into the first error met.
 * Parse offers each option to TakeGameOption first, then to the automation options that
 * CommandLine inherits; an option that neither takes ends the parse. Rules that span several
 * options wait until all arguments are read, so the order in which they were typed does not affect
 * those rules. Usage sets the automation options' own help between the two literals here.
 */
#include "apps/common/CommandLine.hpp"

#include "engine/core/Text.hpp"

namespace facility {

namespace {

constexpr std::string_view usageText = R"(Usage: facility [options]

Starts the game. With no options it opens on the start-up scenes and the menu.

Starting a game:
  --new-game             start a new game at once, as the menu's new-game button does
  --seed TEXT            the seed text, as the menu's seed field takes it (with --new-game)
  --difficulty LEVEL     safe, euclid or keter (with --new-game; default safe)
  --intro                play the opening sequence (with --new-game)
  --no-tap               give the first tap by itself once the level stands (with a game start)
  --load NAME            restore the saved game NAME
  --map NAME             start on the facility map file NAME

Two players:
  --host PORT            host the game on PORT (with --new-game, --load or --map)
  --join ADDRESS:PORT    join the game hosted at ADDRESS:PORT

)";

constexpr std::string_view closingText = R"(
  --help                 show this text and exit
  --version              show the version and exit
)";

// Shared by --host and --join; `option` serves just to name the culprit in the message. The bounds
// are inclusive: 1 and 65535 pass, 0 and 65536 are refused.
Result<int> ParsePort(std::string_view text, std::string_view option)
{
    const auto port = ParseInt(text);
    if (!port.ok() || *port < 1 || *port > 65535) {
        return Result<int>::Error(std::string(option) + " needs a port from 1 to 65535, not '" + std::string(text) +
                                  "'");
    }
    return *port;
}

Status TakeDifficulty(CommandLineArgs& args, CommandLine::Difficulty& out)
{
    const auto value = args.Value();
    if (!value.ok()) {
        return value.status();
    }
    // The match is exact and case-sensitive, so "Safe" is refused. `out` is written on a match
    // alone and keeps its earlier level after an error.
    if (*value == "safe") {
        out = CommandLine::Difficulty::Safe;
    } else if (*value == "euclid") {
        out = CommandLine::Difficulty::Euclid;
    } else if (*value == "keter") {
        out = CommandLine::Difficulty::Keter;
    } else {
        return Status::Error("--difficulty is safe, euclid or keter, not '" + *value + "'");
    }
    return Status::Ok();
}

Status TakeHost(CommandLineArgs& args, std::optional<int>& out)
{
    // Copied before Value() moves on to the option's value, so the error text can still name the
    // option itself.
    const std::string option(args.option());
    const auto value = args.Value();
    if (!value.ok()) {
        return value.status();
    }
    const auto port = ParsePort(*value, option);
    if (!port.ok()) {
        return port.status();
    }
    // Giving the optional a value is what marks the run as hosting; Conflicts and the start-up
    // code test it for that.
    out = *port;
    return Status::Ok();
}

Status TakeJoin(CommandLineArgs& args, CommandLine& line)
{
    const std::string option(args.option());
    const auto value = args.Value();
    if (!value.ok()) {
        return value.status();
    }
    // The last colon is the separator, so an address may hold colons itself: "::1:7777" splits
    // into "::1" and 7777. A colon in first place would leave an empty address, which elsewhere
    // means that no join was asked for, so it is refused.
    const auto colon = value->rfind(':');
    if (colon == std::string::npos || colon == 0) {
        return Status::Error("--join needs ADDRESS:PORT, not '" + *value + "'");
    }
    const auto port = ParsePort(std::string_view(*value).substr(colon + 1), option);
    if (!port.ok()) {
        return port.status();
    }
    // Both fields are written after the port has passed, so a refused --join leaves the line as it
    // was.
    line.joinAddress = value->substr(0, colon);
    line.joinPort = *port;
    return Status::Ok();
}

// Reads the game's own option `args` stands on; false when it is not one of them.
Result<bool> TakeGameOption(CommandLineArgs& args, CommandLine& line)
{
    const std::string_view option = args.option();
    // The plain flags below never touch this, so the check after the chain relies on a default
    // Status being ok.
    Status taken;
    if (option == "--help" || option == "-h") {
        line.help = true;
    } else if (option == "--version") {
        line.version = true;
    } else if (option == "--new-game") {
        line.newGame = true;
    } else if (option == "--intro") {
        line.intro = true;
    } else if (option == "--no-tap") {
        line.noTap = true;
    } else if (option == "--seed") {
        taken = args.ValueInto(line.seed);
    } else if (option == "--load") {
        taken = args.ValueInto(line.load);
    } else if (option == "--map") {
        taken = args.ValueInto(line.map);
    } else if (option == "--difficulty") {
        taken = TakeDifficulty(args, line.difficulty);
    } else if (option == "--host") {
        taken = TakeHost(args, line.hostPort);
    } else if (option == "--join") {
        taken = TakeJoin(args, line);
    } else {
        // Not an error yet: Parse goes on to offer the option to the automation options.
        return false;
    }
    if (!taken.ok()) {
        return taken;
    }
    return true;
}

// Judges the finished line. The order of the checks counts: once more than one start and --host
// with --join are ruled out, the later checks can assume at most one way to start.
Status Conflicts(const CommandLine& line)
{
    // Counts the starts asked for: --load a --map b gives 2 and is refused. An empty name counts
    // as not given.
    const int starts = (line.newGame ? 1 : 0) + (line.load.empty() ? 0 : 1) + (line.map.empty() ? 0 : 1);
    if (starts > 1) {
        return Status::Error("choose one of --new-game, --load and --map");
    }
    if (line.hostPort && !line.joinAddress.empty()) {
        return Status::Error("choose either --host or --join");
    }
    if (starts > 0 && !line.joinAddress.empty()) {
        return Status::Error("--join starts a game of its own; leave out --new-game, --load and --map");
    }
    if (starts == 0 && line.hostPort) {
        return Status::Error("--host goes with --new-game, --load or --map");
    }
    // --join alone leaves `starts` at 0 but is still a game start, so the address is tested as
    // well and --join with --no-tap passes.
    if (starts == 0 && line.joinAddress.empty() && line.noTap) {
        return Status::Error("--no-tap goes with a game start: --new-game, --load, --map or --join");
    }
    if (!line.newGame && (!line.seed.empty() || line.intro)) {
        return Status::Error("--seed and --intro go with --new-game");
    }
    return Status::Ok();
}

} // namespace

std::string CommandLine::Usage()
{
    return std::string(usageText) + std::string(AutomationOptions::Usage()) + std::string(closingText);
}

Result<CommandLine> CommandLine::Parse(std::span<const std::string_view> arguments)
{
    CommandLine line;
    CommandLineArgs args(arguments);
    while (args.Next()) {
        auto game = TakeGameOption(args, line);
        if (!game.ok()) {
            return game.status();
        }
        if (*game) {
            continue;
        }
        // Take comes from the AutomationOptions base and fills the same object, so both kinds of
        // option end up in one value.
        auto automation = line.Take(args);
        if (!automation.ok()) {
            return automation.status();
        }
        if (!*automation) {
            return Status::Error("unknown option '" + std::string(args.option()) + "'");
        }
    }
    if (const Status conflict = Conflicts(line); !conflict.ok()) {
        return conflict;
    }
    return line;
}

} // namespace facility
