/*
 * Gathers the seconds spent in each phase of a frame, folds them into totals and maxima when the
 * frame ends, and reports means and longest times in milliseconds. A Timer charges its phase on
 * destruction, so it must be destroyed before EndFrame for its time to count in that frame. Nested
 * timers move time from the outer phase to the inner one, so it is not counted twice.
 */
#include "engine/core/FrameStats.hpp"

#include <sys/resource.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Json.hpp"

namespace facility {

namespace {

constexpr double MillisecondsPerSecond = 1000.0;
constexpr double KilobytesPerMegabyte = 1024.0;

// The arrays and the loops over PhaseCount rely on phase values running from 0 without gaps.
std::size_t Index(FrameStats::Phase phase) { return static_cast<std::size_t>(phase); }

} // namespace

FrameStats::Timer::~Timer()
{
    // A timer without an owner records nothing.
    if (owner == nullptr) {
        return;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // With equal phases Nested would add and subtract the same seconds, losing the time.
    if (innerPhase == outerPhase) {
        owner->Add(innerPhase, seconds);
    } else {
        owner->Nested(innerPhase, outerPhase, seconds);
    }
}

void FrameStats::Add(Phase phase, double seconds) { current[Index(phase)] += seconds; }

// If 4 ms of animation run inside a 10 ms update, animation gains 4 and update stands at -4 until
// its own timer adds 10, leaving 6. A negative value in the middle of a frame is therefore normal.
void FrameStats::Nested(Phase inner, Phase outer, double seconds)
{
    current[Index(inner)] += seconds;
    current[Index(outer)] -= seconds;
}

void FrameStats::EndFrame()
{
    for (std::size_t i = 0; i < PhaseCount; ++i) {
        total[i] += current[i];
        longest[i] = std::max(longest[i], current[i]);
        // Cleared only after the total and the maximum have taken the value, so the next frame
        // starts from zero.
        current[i] = 0.0;
    }
    // The whole frame is timed separately from the phases, so time spent outside them still
    // counts.
    const double whole = std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStarted).count();
    totalFrames += whole;
    longestFrame = std::max(longestFrame, whole);
    ++frameCount;
}

double FrameStats::MeanFrameMilliseconds() const
{
    // Before the first finished frame the mean is 0 rather than a division by zero.
    return frameCount > 0 ? totalFrames * MillisecondsPerSecond / static_cast<double>(frameCount) : 0.0;
}

double FrameStats::MeanMilliseconds(Phase phase) const
{
    return frameCount > 0 ? total[Index(phase)] * MillisecondsPerSecond / static_cast<double>(frameCount) : 0.0;
}

double FrameStats::LongestMilliseconds(Phase phase) const { return longest[Index(phase)] * MillisecondsPerSecond; }

double FrameStats::LongestFrameMilliseconds() const { return longestFrame * MillisecondsPerSecond; }

// These names become the keys under "phases" in the JSON report, so renaming one changes its
// format.
std::string_view FrameStats::Name(Phase phase)
{
    switch (phase) {
    case Phase::FixedStep:
        return "fixedStep";
    case Phase::Update:
        return "update";
    case Phase::LateUpdate:
        return "lateUpdate";
    case Phase::Animation:
        return "animation";
    case Phase::Navigation:
        return "navigation";
    case Phase::RenderSync:
        return "renderSync";
    case Phase::Draw:
        return "draw";
    }
    return "unknown";
}

std::string FrameStats::ToJson(std::optional<double> peakResidentMegabytes) const
{
    std::vector<std::pair<std::string, Json>> phases;
    for (std::size_t i = 0; i < PhaseCount; ++i) {
        const auto phase = static_cast<Phase>(i);
        phases.emplace_back(std::string(Name(phase)),
                            Json::FromObject({{"meanMs", Json::FromFloat(MeanMilliseconds(phase))},
                                              {"longestMs", Json::FromFloat(LongestMilliseconds(phase))}}));
    }
    std::vector<std::pair<std::string, Json>> members{
        {"frames", Json::FromInt(frameCount)},
        {"frame", Json::FromObject({{"meanMs", Json::FromFloat(MeanFrameMilliseconds())},
                                    {"longestMs", Json::FromFloat(LongestFrameMilliseconds())}})},
        {"phases", Json::FromObject(phases)}};
    // The member is added even without a measurement, so the report keeps the same keys.
    members.emplace_back("peakResidentMB", peakResidentMegabytes ? Json::FromFloat(*peakResidentMegabytes) : Json());
    return Json::FromObject(members).Dump(2) + "\n";
}

std::optional<double> FrameStats::PeakResidentMegabytes()
{
    // ru_maxrss is the process's high-water mark, so it does not fall when memory is released.
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) {
        return std::nullopt;
    }
    // Linux gives kilobytes.
    return static_cast<double>(usage.ru_maxrss) / KilobytesPerMegabyte;
}

} // namespace facility
