/*
 * Turns the program's arguments into a CommandLine, or into the first error met. Parse walks the
 * arguments once, checking each value as it is read, and hands the filled record to Conflicts for
 * the rules that span several options. Those rules therefore do not depend on the order in which
 * the options were typed.
 */
#include "engine/app/CommandLine.hpp"

#include <charconv>
#include <cmath>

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

Automation:
  --headless             no window, no sound and no input device
  --frames N             quit after N frames
  --seconds S            quit after S seconds of game time
  --fixed-dt SECONDS     make every frame this long, so a run is repeatable
  --data-dir DIR         keep saves, settings and packs in DIR instead of the usual data folder
  --screenshot FILE      save the last frame as a PNG
  --script FILE          run the timed steps of a JSON script against the game; a failed assertion
                         or an expired wait ends the run with status 1 (see docs/scripted-runs.md)

  --help                 show this text and exit
  --version              show the version and exit
)";

// Shared by --host and --join; `option` is there for the error text. Port 0 is refused along with
// anything above 65535.
Result<int> ParsePort(std::string_view text, std::string_view option)
{
    const auto port = ParseInt(text);
    if (!port.ok() || *port < 1 || *port > 65535) {
        return Result<int>::Error(std::string(option) + " needs a port from 1 to 65535, not '" + std::string(text) +
                                  "'");
    }
    return *port;
}

Result<float> ParsePositiveSeconds(std::string_view text, std::string_view option)
{
    const auto value = ParseFloat(text);
    // Written as a negated comparison so that a NaN, which compares false with everything, is
    // refused too. Infinity passes that test and is caught by isfinite.
    if (!value.ok() || !(*value > 0.0F) || !std::isfinite(*value)) {
        return Result<float>::Error(std::string(option) + " needs a positive number of seconds, not '" +
                                    std::string(text) + "'");
    }
    return *value;
}

// Checks the combinations of options once every argument has been read. An empty text stands for
// an option that was not given, so the result rests on the fields and not on which words were
// typed.
Status Conflicts(const CommandLine& line)
{
    // Counts the ways of starting a game that were asked for: --load a with --map b gives 2 and is
    // refused, --new-game alone gives 1. The later rules use 0 to mean that no local start was
    // chosen.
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
    // Joining counts as a game start for this rule, although it is not part of `starts`.
    if (starts == 0 && line.joinAddress.empty() && line.noTap) {
        return Status::Error("--no-tap goes with a game start: --new-game, --load, --map or --join");
    }
    if (!line.newGame && (!line.seed.empty() || line.intro)) {
        return Status::Error("--seed and --intro go with --new-game");
    }
    return Status::Ok();
}

} // namespace

std::string_view CommandLine::Usage() { return usageText; }

// A repeated option overwrites the earlier value. On an error the partly filled record is dropped
// and just the status goes back.
Result<CommandLine> CommandLine::Parse(std::span<const std::string_view> args)
{
    CommandLine line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view option = args[i];
        // Takes the argument after the option and moves `i` onto it, so the loop's own step then
        // passes over the value. The text is taken as it stands, even with leading dashes: --seed
        // --intro sets the seed to "--intro" and does not turn the intro on.
        const auto next = [&](std::string& out) -> Status {
            if (i + 1 >= args.size()) {
                return Status::Error(std::string(option) + " needs a value");
            }
            out = std::string(args[++i]);
            return Status::Ok();
        };
        std::string value;
        // Fresh for each argument. Plain switches leave it at its default, which passes the check
        // at the end of the loop body.
        Status status;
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
        } else if (option == "--headless") {
            line.headless = true;
        } else if (option == "--seed") {
            status = next(line.seed);
        } else if (option == "--load") {
            status = next(line.load);
        } else if (option == "--map") {
            status = next(line.map);
        } else if (option == "--data-dir") {
            status = next(line.dataDir);
        } else if (option == "--screenshot") {
            status = next(line.screenshot);
        } else if (option == "--script") {
            status = next(line.script);
        } else if (option == "--difficulty") {
            // The value is looked at only if there was one; otherwise the error from `next` stays
            // in `status` and is returned below.
            if (status = next(value); status.ok()) {
                if (value == "safe") {
                    line.difficulty = Difficulty::Safe;
                } else if (value == "euclid") {
                    line.difficulty = Difficulty::Euclid;
                } else if (value == "keter") {
                    line.difficulty = Difficulty::Keter;
                } else {
                    status = Status::Error("--difficulty is safe, euclid or keter, not '" + value + "'");
                }
            }
        } else if (option == "--host") {
            if (status = next(value); status.ok()) {
                const auto port = ParsePort(value, option);
                status = port.status();
                if (port.ok()) {
                    line.hostPort = *port;
                }
            }
        } else if (option == "--join") {
            if (status = next(value); status.ok()) {
                // The last colon splits address from port, so an address may hold colons of its
                // own: "::1:7777" gives "::1" and 7777. A colon at position 0 means an empty
                // address and is refused.
                const auto colon = value.rfind(':');
                if (colon == std::string::npos || colon == 0) {
                    status = Status::Error("--join needs ADDRESS:PORT, not '" + value + "'");
                } else {
                    const auto port = ParsePort(std::string_view(value).substr(colon + 1), option);
                    status = port.status();
                    // Address and port are set together once the port is valid, so a non-empty
                    // joinAddress is enough to tell that a join was asked for.
                    if (port.ok()) {
                        line.joinAddress = value.substr(0, colon);
                        line.joinPort = *port;
                    }
                }
            }
        } else if (option == "--frames") {
            if (status = next(value); status.ok()) {
                const auto frames = ParseInt(value);
                if (!frames.ok() || *frames < 1) {
                    status = Status::Error("--frames needs a whole number of at least 1, not '" + value + "'");
                } else {
                    line.frames = *frames;
                }
            }
        } else if (option == "--seconds") {
            if (status = next(value); status.ok()) {
                const auto seconds = ParsePositiveSeconds(value, option);
                status = seconds.status();
                if (seconds.ok()) {
                    line.seconds = *seconds;
                }
            }
        } else if (option == "--fixed-dt") {
            if (status = next(value); status.ok()) {
                const auto seconds = ParsePositiveSeconds(value, option);
                status = seconds.status();
                if (seconds.ok()) {
                    line.fixedDt = *seconds;
                }
            }
        } else {
            status = Status::Error("unknown option '" + std::string(option) + "'");
        }
        // Stops at the first bad argument, so an error here is reported before any conflict
        // between options.
        if (!status.ok()) {
            return status;
        }
    }
    // Has to wait until the loop is done: in --seed abc --new-game the seed comes before the
    // option it depends on.
    if (const Status conflict = Conflicts(line); !conflict.ok()) {
        return conflict;
    }
    return line;
}

} // namespace facility
