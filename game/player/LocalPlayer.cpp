/*
 * Tells the local player's body from others and finds it, first through Health and then by tag.
 */
#include "game/interfaces/LocalPlayer.hpp"

#include <vector>

#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/net/NetworkObject.hpp"
#include "game/player/Health.hpp"

namespace facility {

bool IsLocalPlayer(const GameObject& body)
{
    const auto* networked = body.GetComponent<NetworkObject>();
    // A body without a NetworkObject, or one not spawned, counts as local.
    return networked == nullptr || !networked->IsSpawned() || networked->IsLocalPlayer();
}

GameObject* FindLocalPlayer(const SceneManager& scenes)
{
    if (const Health* vitals = Health::instance.Get()) {
        return &vitals->gameObject();
    }
    const std::vector<GameObject*> players = scenes.FindGameObjectsWithTag("Player");
    for (GameObject* player : players) {
        if (IsLocalPlayer(*player)) {
            return player;
        }
    }
    // Falls back to the first tagged body when none is local, so null means nobody is tagged.
    return players.empty() ? nullptr : players.front();
}

} // namespace facility
