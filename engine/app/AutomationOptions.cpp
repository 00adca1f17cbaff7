#include "engine/app/AutomationOptions.hpp"

#include <cmath>

#include "engine/core/Text.hpp"

namespace facility {

namespace {

constexpr std::string_view usageText = R"(Automation:
  --headless             no window, no sound and no input device
  --frames N             quit after N frames
  --seconds S            quit after S seconds of game time
  --fixed-dt SECONDS     make every frame this long (0.001 to 1), so a run is repeatable
  --data-dir DIR         keep saves, settings and packs in DIR instead of the usual data folder
  --screenshot FILE      save the last frame as a PNG
  --script FILE          run the timed steps of a JSON script against the game; a failed assertion
                         or an expired wait ends the run with status 1 (see docs/scripted-runs.md)
)";

Status TakeText(CommandLineArgs& args, std::string& out)
{
    auto value = args.Value();
    if (!value.ok()) {
        return value.status();
    }
    out = std::move(value).value();
    return Status::Ok();
}

Status TakeFrames(CommandLineArgs& args, std::optional<long>& out)
{
    const std::string option(args.option());
    const auto value = args.Value();
    if (!value.ok()) {
        return value.status();
    }
    const auto frames = ParseInt(*value);
    if (!frames.ok() || *frames < 1) {
        return Status::Error(option + " needs a whole number of at least 1, not '" + *value + "'");
    }
    out = *frames;
    return Status::Ok();
}

Status TakeSeconds(CommandLineArgs& args, std::optional<float>& out)
{
    const std::string option(args.option());
    const auto value = args.Value();
    if (!value.ok()) {
        return value.status();
    }
    const auto seconds = ParseFloat(*value);
    if (!seconds.ok() || !(*seconds > 0.0F) || !std::isfinite(*seconds)) {
        return Status::Error(option + " needs a positive number of seconds, not '" + *value + "'");
    }
    out = *seconds;
    return Status::Ok();
}

Status TakeFrameLength(CommandLineArgs& args, std::optional<float>& out)
{
    const std::string option(args.option());
    const auto value = args.Value();
    if (!value.ok()) {
        return value.status();
    }
    const auto seconds = ParseFloat(*value);
    if (!seconds.ok() || !(*seconds >= AutomationOptions::MinFixedDt) || !(*seconds <= AutomationOptions::MaxFixedDt)) {
        return Status::Error(option + " needs a frame length from 0.001 to 1 seconds, not '" + *value + "'");
    }
    out = *seconds;
    return Status::Ok();
}

} // namespace

std::string_view AutomationOptions::Usage() { return usageText; }

Result<bool> AutomationOptions::Take(CommandLineArgs& args)
{
    const std::string_view option = args.option();
    Status taken;
    if (option == "--headless") {
        headless = true;
    } else if (option == "--frames") {
        taken = TakeFrames(args, frames);
    } else if (option == "--seconds") {
        taken = TakeSeconds(args, seconds);
    } else if (option == "--fixed-dt") {
        taken = TakeFrameLength(args, fixedDt);
    } else if (option == "--data-dir") {
        taken = TakeText(args, dataDir);
    } else if (option == "--screenshot") {
        taken = TakeText(args, screenshot);
    } else if (option == "--script") {
        taken = TakeText(args, script);
    } else {
        return false;
    }
    if (!taken.ok()) {
        return taken;
    }
    return true;
}

} // namespace facility
