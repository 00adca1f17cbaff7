#pragma once

#include "engine/core/Math.hpp"

namespace facility {

class GameObject;
class SceneManager;

// Figures stand with their pivot on the floor, so a squad member's sight runs between chest heights, clear of the
// floor.
inline constexpr Vector3 SquadChest{0.0F, 1.0F, 0.0F};

// The object of the first collider on the ray from the chest of a member standing at `position` toward `target`;
// null when the ray hits nothing or the scene has no physics.
const GameObject* FirstHitFromChest(SceneManager& scenes, const Vector3& position, const Vector3& target);

} // namespace facility
