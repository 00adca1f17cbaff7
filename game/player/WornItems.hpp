#pragma once

namespace facility {

class SceneManager;

// What the player wears (the scene's `ItemsStatus`), with the values of a player who wears nothing when the scene
// has none.
struct WornItems {
    int s1 = 0; // worn item code
    bool using427 = false;
    float timer427 = 0.0F;
    int wearingVest = 1; // 1 no vest, 2 vest, 3 fine vest

    [[nodiscard]] static WornItems Read(const SceneManager& scenes);
};

} // namespace facility
