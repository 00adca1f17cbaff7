#pragma once

#include <span>

#include "engine/core/Handle.hpp"

namespace facility {

class GameObject;
class PlayerBody;
class SceneManager;

// How the local player's body enters play at the first tap on a standing level: through the opening sequence in
// its first room, or straight into the facility.
namespace LoadingPlayerStart {

// The places of the opening sequence as the loading screen's scene gives them; any may be missing.
struct OpeningPlaces {
    GameObject* intro = nullptr; // the opening sequence's first room
    GameObject* introSpawnPoint = nullptr;
    GameObject* generator = nullptr; // the generated facility, hidden while the opening sequence plays
};

// This peer's own body, inactive ones included; null when there is none.
PlayerBody* LocalBody(const SceneManager& scenes);
// The body stands at the spawn point with its movement off, the facility is hidden, the first room shown and the
// body is woken into the sequence there.
void OpeningSequence(GameObject& bodyObject, const OpeningPlaces& places);
// The start room's breach sounds and alarm begin, the body's controllers come on, and the start documents go into
// the inventory; a document that cannot be given is skipped and play starts anyway.
void DirectPlay(GameObject& bodyObject, std::span<const Handle<GameObject>> documents);

} // namespace LoadingPlayerStart

} // namespace facility
