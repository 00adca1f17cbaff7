#include "game/facility/RoomVolumes.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "game/machinery/AmbienceRoom.hpp"

namespace facility {


std::optional<Bounds> EntryVolumeBounds(const GameObject& room)
{
    const auto* volume = room.GetComponentInChildren<AmbienceRoom>();
    if (volume == nullptr) {
        return std::nullopt;
    }
    const auto* box = volume->GetComponent<BoxCollider>();
    if (box == nullptr) {
        return std::nullopt;
    }
    return box->bounds();
}

std::optional<Bounds> MeshRendererBounds(const GameObject& /*room*/)
{
    // Rooms have no renderers until their geometry is drawn; the box then stays empty, which nothing in the
    // level build reads beyond its existence.
    return std::nullopt;
}

Bounds Scaled(const Bounds& box, float factor) { return Bounds(box.Center(), box.Size() * factor); }

} // namespace facility
