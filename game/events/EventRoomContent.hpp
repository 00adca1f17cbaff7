#pragma once

#include <string>
#include <vector>

#include "engine/core/Json.hpp"

namespace facility {

// The scripted events of the room templates, as template objects for the room shell generator: the checkpoints,
// the warhead, server, lockdown and storage rooms, the offices' room trigger and the Gate B surface. Each room's
// objects lie below its root, named by the room's template name; the event object that `LevelObject.Event` names is
// "Event".
namespace EventRoomContent {

inline constexpr const char* EventObject = "Event";

// The objects a room's event adds to the room; none for a room without one here.
std::vector<Json> EventObjects(const std::string& room);
// The components the room's root carries for its event beyond `Rooms` and `LevelObject` (the offices' trigger).
std::vector<Json> RootComponents(const std::string& room);
// Whether the room's `LevelObject.Event` names its "Event" object.
bool HasEventObject(const std::string& room);

} // namespace EventRoomContent

} // namespace facility
