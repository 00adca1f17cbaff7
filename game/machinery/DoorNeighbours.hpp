#pragma once

#include <string>
#include <string_view>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/services/audio/AudioClip.hpp"

namespace facility {

class Component;
class GameObject;
class SceneManager;
struct GameModSounds;

// What the doors and their spawner ask of parts of the game that they know only by name: the map root below
// the layout generator, the local player's body and its sound source, the sound table, and fields of other
// components read and written by their declared names. A part missing from the scene answers with nothing.
namespace DoorNeighbours {

// The parent of the object carrying the layout generator (`MapGenerator`); null without one.
GameObject* MapRoot(const SceneManager& scenes);
// The local player's body: the object of `Health.instance`, else the object tagged "Player" that is this peer's
// own, else the first so tagged.
GameObject* LocalPlayer(const SceneManager& scenes);
// A one-shot on the local player's sound source.
void PlayerOneShot(const SceneManager& scenes, const Handle<AudioClip>& clip);
// The main camera's backdrop and the scene's fog take the colour (red, green, blue, alpha from 0 to 1).
void SetBackdrop(SceneManager& scenes, const Vector4& colour);
// The buttons of a sealed door show their locked face: below every object whose name contains "Button", the
// mesh object "Mesh1" is hidden and every other mesh renderer is switched on.
void ShowLockedFaces(const GameObject& door);
// The sound table of the content registry, null without one.
const GameModSounds* Sounds();

// The first component of that type name on the object, or anywhere in the scene (inactive ones included).
Component* OnObject(const GameObject& object, std::string_view typeName);
Component* InScene(const SceneManager& scenes, std::string_view typeName);
// A declared field of a component by its name; false when it has no field of that name and kind.
bool ReadText(Component& component, std::string_view field, std::string& value);
bool ReadFlag(Component& component, std::string_view field, bool& value);
bool WriteFlag(Component& component, std::string_view field, bool value);

} // namespace DoorNeighbours

} // namespace facility
