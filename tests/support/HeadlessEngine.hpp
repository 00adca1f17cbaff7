#pragma once

#include <functional>

#include "engine/app/Engine.hpp"
#include "engine/core/Clock.hpp"

namespace facility::test {

// An engine on a manual clock with no services: each Step() is one frame of a fixed length of real time.
// For fixed draws, tests put a ScriptedDrawSource in place with ScopedDrawSource (engine/core).
class HeadlessEngine {
public:
    explicit HeadlessEngine(double frameSeconds = 0.02);

    [[nodiscard]] Engine& engine() { return core; }
    [[nodiscard]] SceneManager& scenes() { return core.scenes(); }
    [[nodiscard]] Time& time() { return core.time(); }
    [[nodiscard]] double frameSeconds() const { return frameLength; }

    // One frame of the engine's frame length, or of `seconds` of real time.
    void Step();
    void Step(double seconds);
    // Frames of the frame length until at least `seconds` of real time have passed.
    void RunFor(double seconds);
    // Steps until `done` holds after a frame; false when it still does not after `maxFrames` frames.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);

private:
    double frameLength;
    ManualClock* clock; // owned by the engine
    Engine core;
};

} // namespace facility::test
