#pragma once

#include <string>

namespace facility {

// The death screen (`DieScreen`), one in the game scene, found by type. The death sequence opens it 4 s after
// the fatal hit with the death message it stored.
class DeathScreen {
public:
    virtual ~DeathScreen() = default;

    virtual void Show(const std::string& deathMessage) = 0;
};

} // namespace facility
