#pragma once

namespace facility {

// The pause menu (`PauseMenu`), one in the game scene, found by type. It stops time while it shows and only one
// player is in the game.
class PauseScreen {
public:
    virtual ~PauseScreen() = default;

    [[nodiscard]] virtual bool isShowing() const = 0;
    // Hides the menu, which lets the game run on; the console's "ending" calls it after opening the ending screen.
    virtual void Resume() = 0;
};

} // namespace facility
