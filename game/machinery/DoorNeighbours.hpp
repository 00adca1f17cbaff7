#pragma once

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/services/audio/AudioClip.hpp"

namespace facility {

class GameObject;
class SceneManager;
struct GameModSounds;

// What the doors and their spawner ask of other parts of the game: the map root below the layout generator, the
// local player's body and its sound source, the backdrop, the sound table. A part missing from the scene answers
// with nothing.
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

} // namespace DoorNeighbours

} // namespace facility
