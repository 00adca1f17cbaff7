#pragma once

namespace facility {

// The shared full-screen fades of the player's HUD (`Blink`), found in the scene by type.
class ScreenCover {
public:
    virtual ~ScreenCover() = default;

    virtual void EnableBlackScreenForTime(float time) = 0;
};

} // namespace facility
