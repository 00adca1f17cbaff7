#pragma once

namespace facility {

class GameObject;
class SceneManager;

// The body is the one this device controls: not a network object, not yet spawned on the network, or the
// networking library's local player object. A remote player's copy is not.
bool IsLocalPlayer(const GameObject& body);
// The local player's body: the object of `Health.instance`, else the object tagged "Player" that this device
// controls, else the first so tagged; null when there is none.
GameObject* FindLocalPlayer(const SceneManager& scenes);

} // namespace facility
