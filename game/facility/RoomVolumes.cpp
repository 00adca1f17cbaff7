/*
 * Measures a room in two ways, by its entry volume and by its visible meshes, and resizes the
 * resulting boxes. A missing measure comes back as null or an empty optional, so callers have to
 * test for it before using the box.
 */
#include "game/facility/RoomVolumes.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/render/MeshRenderer.hpp"
#include "engine/services/render/RenderModule.hpp"
#include "game/machinery/AmbienceRoom.hpp"

namespace facility {

BoxCollider* EntryVolume(const GameObject& room)
{
    const auto* volume = room.GetComponentInChildren<AmbienceRoom>();
    return volume != nullptr ? volume->GetComponent<BoxCollider>() : nullptr;
}

std::optional<Bounds> EntryVolumeBounds(const GameObject& room)
{
    const BoxCollider* box = EntryVolume(room);
    if (box == nullptr) {
        return std::nullopt;
    }
    return box->bounds();
}

std::optional<Bounds> MeshRendererBounds(const GameObject& room)
{
    // Renderers have bounds only where something draws them; a headless build without rendering has none.
    if (room.scenes().services().Find<RenderModule>() == nullptr) {
        return std::nullopt;
    }
    std::optional<Bounds> box;
    for (MeshRenderer* renderer : room.GetComponentsInChildren<MeshRenderer>()) {
        const Transform* parent = renderer->transform().parent();
        // The null test has to stand before the parent's name is read, since a renderer at the top
        // of the scene has no parent.
        if (!renderer->name().starts_with("Mesh") || parent == nullptr || parent->name() != "Mesh") {
            continue;
        }
        // The first renderer sets the box. Growing a default box instead would draw that box's own
        // position into the result.
        if (box) {
            box->Encapsulate(renderer->bounds());
        } else {
            box = renderer->bounds();
        }
    }
    return box;
}

// A side of 10 with factor 0.9 becomes 9, so each face moves in by 0.5.
Bounds Scaled(const Bounds& box, float factor) { return Bounds(box.Center(), box.Size() * factor); }

} // namespace facility
