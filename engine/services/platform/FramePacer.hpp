#pragma once

namespace facility {

// Paces shown frames to a target rate: each frame is given its share of a second, and the time left of it once
// the frame is ready is waited out. A frame that ran late starts a new schedule instead of rushing the next ones.
class FramePacer {
public:
    // 0 or less: no target, frames never wait.
    void SetTargetFrameRate(int framesPerSecond);
    [[nodiscard]] int TargetFrameRate() const { return target; }

    // Seconds to wait before showing the frame that is ready at `now` (seconds on a steady clock).
    [[nodiscard]] double WaitBeforeShowing(double now);

private:
    int target = 0;
    double nextFrameAt = 0.0;
    bool scheduled = false;
};

} // namespace facility
