/*
 * Gives room events shared helpers with no state of their own: each call works on the scene, door
 * or singleton it is handed or looks up. An event typically asks SetUpWayFor which way to start,
 * uses the message, door and saving helpers while it runs, and ends with RemoveEvent. The
 * singletons are looked up anew on each call, so no pointer to them is kept between calls.
 */
#include "game/events/RoomEventFrame.hpp"

#include <algorithm>

#include "engine/scene/Behaviour.hpp"
#include "game/gameflow/CloneName.hpp"
#include "game/gameflow/GameText.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/interfaces/AchievementGrants.hpp"
#include "game/interfaces/SavedGames.hpp"
#include "game/machinery/DoorScript.hpp"
#include "game/machinery/testhand.hpp"
#include "game/player/Health.hpp"

namespace facility::RoomEventFrame {

// Zero is tested before the list, so it means a fresh start even if the list holds it. With
// resumable {1, 2}, state 2 gives Rebuild and state 3 gives End.
SetUpWay SetUpWayFor(int eventState, const std::vector<int>& resumable)
{
    if (eventState == 0) {
        return SetUpWay::Fresh;
    }
    const bool resumes = std::find(resumable.begin(), resumable.end(), eventState) != resumable.end();
    return resumes ? SetUpWay::Rebuild : SetUpWay::End;
}

// Null entries are skipped, so callers may pass handles that no longer resolve. The event goes
// last, and only its component is destroyed, not the object that carries it.
void RemoveEvent(Behaviour& event, const std::vector<GameObject*>& staged)
{
    SceneManager& scenes = event.scenes();
    for (GameObject* object : staged) {
        if (object != nullptr) {
            scenes.Destroy(*object);
        }
    }
    scenes.Destroy(event);
}

void ShowMessage(std::string_view key)
{
    if (RoomTemplates* hub = RoomTemplates::instance.Get()) {
        hub->ShowText(GameText(key));
    }
}

void GrantAchievement(const SceneManager& scenes, const std::string& id)
{
    if (AchievementGrants* achievements = scenes.FindObjectOfType<AchievementGrants>(true)) {
        achievements->GetAchievement(id);
    }
}

void Kill(float amount, std::string_view deathKey)
{
    if (Health* health = Health::instance.Get()) {
        health->ChangeHealth(amount, GameText(deathKey));
    }
}

void SetSaving(const SceneManager& scenes, bool allowed)
{
    if (SavedGames* saves = scenes.FindObjectOfType<SavedGames>(true)) {
        saves->SetCanSave(allowed);
    }
}

// Inactive buttons are included, so one that is shown later already has the right power.
void SetDoorPower(DoorScript& door, bool powered)
{
    for (testhand* button : door.gameObject().GetComponentsInChildren<testhand>(true)) {
        button->door = powered ? &door : nullptr;
    }
}

void UseDoorAsEntity(DoorScript& door) { door.UseDoor(true, false); }

// Opening and closing go through the same use call, so the test of `opened` is what keeps a
// repeated call from moving the door the wrong way.
void OpenIfClosed(DoorScript& door)
{
    if (!door.opened) {
        UseDoorAsEntity(door);
    }
}

void CloseIfOpen(DoorScript& door)
{
    if (door.opened) {
        UseDoorAsEntity(door);
    }
}

bool NameMatches(const GameObject& object, std::string_view name) { return StripClone(object.name()) == name; }

// Inactive rooms count too. The own room is skipped, or an event that has reached the state would
// find itself.
bool AnotherRoomReached(const SceneManager& scenes, std::string_view tagOrName, const LevelObject& own, int eventState)
{
    for (const LevelObject* room : scenes.FindObjectsOfType<LevelObject>(true)) {
        if (room == &own || room->EventState < eventState) {
            continue;
        }
        if (room->CompareTag(tagOrName) || NameMatches(room->gameObject(), tagOrName)) {
            return true;
        }
    }
    return false;
}

} // namespace facility::RoomEventFrame
