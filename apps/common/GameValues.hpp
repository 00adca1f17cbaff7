#pragma once

#include <string_view>

#include "engine/core/Result.hpp"

namespace facility {

class ComponentRegistry;
class NamedValues;
class SceneManager;

// The readers of what the game can tell a script today:
//   "scene"                 the loaded scene's name
//   "difficulty"            "Safe", "Euclid", "Keter" or "null" (GM.GetDifficuty)
//   "hub.<field>"           a field of the scene hub (RoomTemplates), and "hub.shownText", the HUD line
//   "loading.<field>"       a field of the loading screen (VYRLoading), and "loading.statusLine"
//   "player.position"       where the local player's body stands
//   "player.room"           the room the hub says the player is in
//   "player.bloodLoss"      the local player's Health.Bloodloss
//   "door.nearest.opened"   whether the door nearest the player is open, and "door.nearest.distance"
//   "object.<name or path>" the position of an active object, so a wait can see it appear
//   "component.<Type>.<field>" a field of the first component of that type, active or not
// A value reads as nothing while what holds it does not exist.
void AddGameValues(NamedValues& values, SceneManager& scenes);

// Stands the local player in the middle of the placed room of that name (its Rooms.roomName), on its floor,
// facing the heading in degrees clockwise from +z: a scripted tour's "visit" step.
Status VisitRoom(SceneManager& scenes, std::string_view room, float heading);

// Whether a script may name the value: one of the names above, where the field that "hub.", "loading." and
// "component." name is declared by its component type in the registry. The reason when not.
Status CheckGameValueName(std::string_view name, SceneManager& scenes, const ComponentRegistry& registry);

} // namespace facility
