#pragma once

namespace facility {

// The pause menu and the death screen, which stop time while they show and only one player is in the game.
class PauseScreen {
public:
    virtual ~PauseScreen() = default;

    [[nodiscard]] virtual bool isShowing() const = 0;
};

} // namespace facility
