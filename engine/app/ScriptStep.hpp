#pragma once

#include <optional>
#include <string>

#include "engine/core/Math.hpp"
#include "engine/scene/NamedValues.hpp"
#include "engine/services/input/KeyCode.hpp"

namespace facility {

// One timed step of a scripted run, as read from the script file.
struct ScriptStep {
    enum class Action {
        Press,
        Release,
        Axis,
        Tap,
        Touch,
        TapCentre,
        WaitLog,
        WaitValue,
        Screenshot,
        Assert,
        Visit,
        Save,
        Ending,
        Quit
    };

    Action action = Action::Quit;
    // When it runs: at the start of this frame (counted from 1), or of the first frame that starts at this game
    // time or later; with neither, as soon as the step before it is done.
    std::optional<int> frame;
    std::optional<float> time;

    KeyCode key = KeyCode::None; // press, release
    // The axis, the value read, the log text waited for, the screenshot's file name, the room visited or the saved
    // game's name.
    std::string name;
    float axisValue = 0.0F; // axis; 0 lets the axis go
    Vector2 point{0.0F};    // tap, touch: screen pixels from the bottom left
    int heldFrames = 1;     // touch
    float timeout = 0.0F;   // waits: seconds of unscaled game time
    std::optional<NamedValues::Value> expected;
    float tolerance = 0.001F; // numbers and points
    int status = 0;           // quit
    int ending = 0;           // ending: 0 A1, 1 A2, 2 B3, 3 B2, 4 B1
    float heading = 0.0F;     // visit: degrees clockwise from +z seen from above

    [[nodiscard]] bool IsWait() const { return action == Action::WaitLog || action == Action::WaitValue; }
    [[nodiscard]] bool NeedsInput() const
    {
        return action == Action::Press || action == Action::Release || action == Action::Axis ||
               action == Action::Tap || action == Action::Touch || action == Action::TapCentre;
    }
};

// "press", "waitLog" ... as script files name the actions.
std::string_view ActionName(ScriptStep::Action action);

} // namespace facility
