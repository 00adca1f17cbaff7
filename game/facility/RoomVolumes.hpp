#pragma once

#include <optional>

#include "engine/core/Bounds.hpp"

namespace facility {

class BoxCollider;
class GameObject;

// A room's entry volume: the box collider on the object of the first AmbienceRoom in the room, its own object
// first, then its children. Null when the room has no such volume.
BoxCollider* EntryVolume(const GameObject& room);
// The world bounds of a room's entry volume; none when the room has no such volume.
std::optional<Bounds> EntryVolumeBounds(const GameObject& room);

// The world bounds of the renderers of a room's visible geometry: those on active objects whose names begin
// with "Mesh" and whose parent is named exactly "Mesh". None when there is no such renderer.
std::optional<Bounds> MeshRendererBounds(const GameObject& room);

// The box shrunk (or grown) to `factor` of its size about its centre.
Bounds Scaled(const Bounds& box, float factor);

} // namespace facility
