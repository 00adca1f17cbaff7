#pragma once

namespace facility {

// A timeline run frame by frame: the frame time adds up, and each moment t fires once, in the first frame whose
// timer lies in [t, t + 1); firing moves the timer on to t + 1, so a frame never fires a moment twice.
class EventTimeline {
public:
    float timer = 0.0F;

    void Advance(float seconds) { timer += seconds; }
    bool Reached(float moment);
};

} // namespace facility
