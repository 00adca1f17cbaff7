#pragma once

namespace facility {

class SceneManager;

// The screens that stop the game (the pause menu, the death screen) stop time only in a game of one player:
// the time scale becomes 0 when exactly one networked player body exists in the scene, else 1.
void ApplyPauseRule(SceneManager& scenes);
// True when exactly one networked player body exists in the scene.
[[nodiscard]] bool SinglePlayerGame(const SceneManager& scenes);

} // namespace facility
