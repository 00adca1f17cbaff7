/*
 * Reads the automation options one at a time from a shared argument cursor. Take matches the
 * option's name and hands numbers to TakeNumber with a reader that holds the range rule, while
 * texts go straight into their fields. A caller can offer each option here first and handle it
 * elsewhere when the answer is false.
 */
#include "engine/app/AutomationOptions.hpp"

#include "engine/core/Text.hpp"

namespace facility {

namespace {

// The 0.001 to 1 range is written out here and again in Take's error text, so a change to
// MinFixedDt or MaxFixedDt has to be made in those places too.
constexpr std::string_view usageText = R"(Automation:
  --headless             no window, no sound and no input device
  --frames N             quit after N frames
  --seconds S            quit after S seconds of game time
  --fixed-dt SECONDS     make every frame this long (0.001 to 1), so a run is repeatable
  --data-dir DIR         keep saves, settings and packs in DIR instead of the usual data folder
  --screenshot FILE      save the last frame as a PNG
  --stats FILE           at exit, write the mean and longest time of each phase of a frame and the
                         peak resident memory to FILE as JSON
  --script FILE          run the timed steps of a JSON script against the game; a failed assertion
                         or an expired wait ends the run with status 1 (see docs/scripted-runs.md)
)";

// The option's value as a number that `read` accepts, else the error that says what the option needs.
template <typename T, typename Read>
Status TakeNumber(CommandLineArgs& args, std::optional<T>& out, std::string_view needs, Read read)
{
    // Copied before the value is fetched, so the error below can still name the option.
    const std::string option(args.option());
    const auto value = args.Value();
    if (!value.ok()) {
        return value.status();
    }
    const std::optional<T> number = read(*value);
    // A refused value leaves `out` as it was.
    if (!number) {
        return Status::Error(option + " needs " + std::string(needs) + ", not '" + *value + "'");
    }
    out = *number;
    return Status::Ok();
}

std::optional<long> WholeFrames(std::string_view text)
{
    const auto frames = ParseInt(text);
    return frames.ok() && *frames >= 1 ? std::optional<long>(*frames) : std::nullopt;
}

std::optional<float> PositiveSeconds(std::string_view text)
{
    const auto seconds = ParseFloat(text);
    return seconds.ok() && *seconds > 0.0F ? std::optional<float>(*seconds) : std::nullopt;
}

// Both ends are accepted: 0.001 and 1 pass, 0.0005 and 1.5 do not.
std::optional<float> FrameLength(std::string_view text)
{
    const auto seconds = ParseFloat(text);
    const bool inRange =
        seconds.ok() && *seconds >= AutomationOptions::MinFixedDt && *seconds <= AutomationOptions::MaxFixedDt;
    return inRange ? std::optional<float>(*seconds) : std::nullopt;
}

} // namespace

std::string_view AutomationOptions::Usage() { return usageText; }

Result<bool> AutomationOptions::Take(CommandLineArgs& args)
{
    const std::string_view option = args.option();
    // --headless takes no value and leaves this at its default, which has to count as success for
    // the check below.
    Status taken;
    if (option == "--headless") {
        headless = true;
    } else if (option == "--frames") {
        taken = TakeNumber(args, frames, "a whole number of at least 1", WholeFrames);
    } else if (option == "--seconds") {
        taken = TakeNumber(args, seconds, "a positive number of seconds", PositiveSeconds);
    } else if (option == "--fixed-dt") {
        taken = TakeNumber(args, fixedDt, "a frame length from 0.001 to 1 seconds", FrameLength);
    } else if (option == "--data-dir") {
        taken = args.ValueInto(dataDir);
    } else if (option == "--screenshot") {
        taken = args.ValueInto(screenshot);
    } else if (option == "--script") {
        taken = args.ValueInto(script);
    } else if (option == "--stats") {
        taken = args.ValueInto(stats);
    } else {
        // No value has been asked for at this point, so the caller can still read the option
        // itself.
        return false;
    }
    if (!taken.ok()) {
        return taken;
    }
    return true;
}

} // namespace facility
