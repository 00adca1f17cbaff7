#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/services/audio/AudioClip.hpp"

namespace facility {

class GameObject;
class SceneManager;
struct GameModSounds;

// What the items ask of the rest of the game: the sound table, the player's sound source, the hub's message line,
// achievements and the template registry. A part missing from the scene answers with nothing.
namespace ItemNeighbours {

// The rooms that several item rules compare the hub's current room with.
inline constexpr std::string_view PocketDimension = "room2pd";
inline constexpr std::string_view Dimension1499 = "vyr1499dimension";
inline constexpr std::string_view GateA = "gateA";
inline constexpr std::string_view Exit1 = "exit1";

const GameModSounds* Sounds();
void PlayOnPlayer(const SceneManager& scenes, const Handle<AudioClip>& clip);
// The first clip of the list whose name contains `name`, on the player's sound source.
void PlayOnPlayer(const SceneManager& scenes, const std::vector<Handle<AudioClip>>& list, std::string_view name);
// The entry at `index`; an index outside the list plays nothing and logs once per list name.
void PlayEntryOnPlayer(const SceneManager& scenes, const std::vector<Handle<AudioClip>>& list, int index,
                       std::string_view listName);
// "PickItem" and the number, from the sound table's `PickSFX`.
void PlayPickSound(const SceneManager& scenes, int pickSound);
// The localised text of the key on the hub's message line.
void ShowKey(std::string_view key);
// A ready text on the hub's message line.
void ShowText(const std::string& text);
void GrantAchievement(const SceneManager& scenes, const std::string& id);
// The item's template from the registry, ignoring case; null when there is none.
GameObject* Template(std::string_view id);
// The hub's current room, "" without a hub.
std::string CurrentRoom();

} // namespace ItemNeighbours

} // namespace facility
