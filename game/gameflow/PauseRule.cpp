/*
 * Counts the networked player bodies afresh at each call, so a scene with none runs at normal
 * speed, like one with several.
 */
#include "game/gameflow/PauseRule.hpp"

#include "engine/core/Time.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/gameflow/NetworkedPlayer.hpp"

namespace facility {

bool SinglePlayerGame(const SceneManager& scenes) { return scenes.FindObjectsOfType<NetworkedPlayer>().size() == 1; }

void ApplyPauseRule(SceneManager& scenes) { scenes.time().SetTimeScale(SinglePlayerGame(scenes) ? 0.0F : 1.0F); }

} // namespace facility
