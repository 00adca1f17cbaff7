#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"

namespace facility {

class Behaviour;
class DoorScript;
class LevelObject;

// What every room event does the same way: the three ways a set-up step goes, messages, achievements, kills, the
// saving lock, door power and the scripted use of doors, and the checks that keep an event to one room per map.
// A part missing from the scene (no hub, no player, no achievements service) makes the call do nothing.
namespace RoomEventFrame {

// How a set-up step goes for the room's saved progress: 0 is a fresh start, a value the event can resume from is
// a rebuild, any other value means the event is done and removes itself.
enum class SetUpWay { Fresh, Rebuild, End };
SetUpWay SetUpWayFor(int eventState, const std::vector<int>& resumable);
// The end of an event: the objects it staged and its own component go.
void RemoveEvent(Behaviour& event, const std::vector<GameObject*>& staged);

// The text of a language key on the HUD message line.
void ShowMessage(std::string_view key);
void GrantAchievement(const SceneManager& scenes, const std::string& id);
// A kill through the local player's vitals, with the death text of a language key.
void Kill(float amount, std::string_view deathKey);
// `SaveLoad.canSave`: off while a set piece holds the player.
void SetSaving(const SceneManager& scenes, bool allowed);

// Door power: every button and card reader below the door points at it (powered) or at nothing (unpowered).
void SetDoorPower(DoorScript& door, bool powered);
// A scripted use of a door, as entities use them: no access rules.
void UseDoorAsEntity(DoorScript& door);
void OpenIfClosed(DoorScript& door);
void CloseIfOpen(DoorScript& door);

// A room's name compared without the copy's "(Clone)".
bool NameMatches(const GameObject& object, std::string_view name);
// Another room with this tag or name whose event has reached at least `eventState`.
bool AnotherRoomReached(const SceneManager& scenes, std::string_view tagOrName, const LevelObject& own, int eventState);
// Another instance of the event's own component type in the scene, shown or not.
template <typename Event>
bool AnotherOfType(const SceneManager& scenes, const Event& own)
{
    for (const Event* other : scenes.FindObjectsOfType<Event>(true)) {
        if (other != &own) {
            return true;
        }
    }
    return false;
}

} // namespace RoomEventFrame

} // namespace facility
