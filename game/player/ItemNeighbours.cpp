/*
 * Forwards small requests from the item code to the content singleton, the hub, the player and the
 * template registry. Each call looks its target up again and keeps no pointer, so a target that is
 * missing now can be found on a later call. The sound helpers all end in the overload that takes a
 * single clip, and the only state kept here is the set of list names already logged.
 */
#include "game/player/ItemNeighbours.hpp"

#include <set>

#include "engine/core/Log.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "game/content/GameModSounds.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/content/ResourcesManager.hpp"
#include "game/gameflow/GameText.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/interfaces/AchievementGrants.hpp"
#include "game/interfaces/LocalPlayer.hpp"

namespace facility::ItemNeighbours {

const GameModSounds* Sounds()
{
    // The pointer leads into the LoadFiles singleton's selected mod, so use it at once and don't
    // store it.
    const LoadFiles* content = LoadFiles::instance.Get();
    return content != nullptr ? &content->SelectedMod.sounds : nullptr;
}

void PlayOnPlayer(const SceneManager& scenes, const Handle<AudioClip>& clip)
{
    const GameObject* player = FindLocalPlayer(scenes);
    AudioSource* source = player != nullptr ? player->GetComponent<AudioSource>() : nullptr;
    // An empty clip stops here, which lets the list overload pass on a failed search unchecked.
    if (source != nullptr && clip) {
        source->PlayOneShot(clip);
    }
}

void PlayOnPlayer(const SceneManager& scenes, const std::vector<Handle<AudioClip>>& list, std::string_view name)
{
    PlayOnPlayer(scenes, LoadFiles::GetClip(list, name));
}

void PlayEntryOnPlayer(const SceneManager& scenes, const std::vector<Handle<AudioClip>>& list, int index,
                       std::string_view listName)
{
    // The sign test comes before the cast, since -1 as a size_t would be a huge index. With four
    // clips, 0 to 3 play and 4 is logged.
    if (index >= 0 && static_cast<std::size_t>(index) < list.size()) {
        PlayOnPlayer(scenes, list[static_cast<std::size_t>(index)]);
        return;
    }
    static std::set<std::string, std::less<>> reported;
    if (reported.insert(std::string(listName)).second) {
        Log::Warning("The sound list " + std::string(listName) + " has no clip " + std::to_string(index));
    }
}

void PlayPickSound(const SceneManager& scenes, int pickSound)
{
    if (const GameModSounds* sounds = Sounds()) {
        PlayOnPlayer(scenes, sounds->PickSFX, "PickItem" + std::to_string(pickSound));
    }
}

void ShowKey(std::string_view key) { ShowText(GameText(key)); }

void ShowText(const std::string& text)
{
    if (RoomTemplates* hub = RoomTemplates::instance.Get()) {
        hub->ShowText(text);
    }
}

void GrantAchievement(const SceneManager& scenes, const std::string& id)
{
    if (AchievementGrants* achievements = scenes.FindObjectOfType<AchievementGrants>(true)) {
        achievements->GetAchievement(id);
    }
}

GameObject* Template(std::string_view id)
{
    const ResourcesManager* registry = ResourcesManager::instance.Get();
    return registry != nullptr ? registry->GetObject(id) : nullptr;
}

std::string CurrentRoom()
{
    const RoomTemplates* hub = RoomTemplates::instance.Get();
    // Without a hub the empty name equals none of the room constants, so comparisons with them
    // simply fail.
    return hub != nullptr ? hub->roomName : std::string();
}

} // namespace facility::ItemNeighbours
