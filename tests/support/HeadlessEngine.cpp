/*
 * Steps an engine through frames without waiting for real time to pass. Each step advances the
 * manual clock first and then runs one frame, so the frame already sees the new time, and the
 * longer runs are loops over that step.
 */
#include "tests/support/HeadlessEngine.hpp"

#include <cmath>
#include <memory>

namespace facility::test {

namespace {

std::unique_ptr<Clock> MakeClock(ManualClock*& view)
{
    auto clock = std::make_unique<ManualClock>();
    view = clock.get();
    return clock;
}

} // namespace

// The clock pointer must be declared before the engine: members are initialized in that order, and
// the null would otherwise overwrite the pointer MakeClock has just stored.
HeadlessEngine::HeadlessEngine(double frameSeconds) : frameLength(frameSeconds), clock(nullptr), core(MakeClock(clock))
{}

void HeadlessEngine::Step() { Step(frameLength); }

void HeadlessEngine::Step(double seconds)
{
    clock->Advance(seconds);
    core.RunFrame();
}

void HeadlessEngine::RunFor(double seconds)
{
    // The tolerance keeps 1.0 s at 0.02 s a frame at 50 frames despite rounding.
    const auto frames = static_cast<int>(std::ceil(seconds / frameLength - 1e-6));
    for (int i = 0; i < frames; ++i) {
        Step();
    }
}

bool HeadlessEngine::RunUntil(const std::function<bool()>& done, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i) {
        Step();
        if (done()) {
            return true;
        }
    }
    return false;
}

} // namespace facility::test
