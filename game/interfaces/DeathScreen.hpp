#pragma once

#include <string>

namespace facility {

// The death screen (`DieScreen`), one in the game scene, found by type. The death sequence opens it 4 s after
// the fatal hit with the death message it stored. Like the pause menu it stops time while it shows and only one
// player is in the game.
class DeathScreen {
public:
    virtual ~DeathScreen() = default;

    virtual void Show(const std::string& deathMessage) = 0;
    [[nodiscard]] virtual bool isShowing() const = 0;
};

} // namespace facility
