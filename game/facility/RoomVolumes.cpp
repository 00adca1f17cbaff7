#include "game/facility/RoomVolumes.hpp"

#include <string_view>
#include <variant>
#include <vector>

#include "engine/scene/FieldAccess.hpp"
#include "engine/scene/GameObject.hpp"
#include "game/machinery/AmbienceRoom.hpp"

namespace facility {

namespace {

// The entry volume's box is read through its declared fields, so any box collider component that names them
// serves: the physics one in play, a stand-in in tests.
constexpr std::string_view BoxColliderType = "BoxCollider";

std::optional<Vector3> ReadVector(Component& component, std::string_view field)
{
    const std::optional<FieldValue> value = ReadField(component, field);
    if (!value || !std::holds_alternative<Vector3>(*value)) {
        return std::nullopt;
    }
    return std::get<Vector3>(*value);
}

Component* FindBoxCollider(const GameObject& object)
{
    for (const auto& component : object.components()) {
        if (component->TypeName() == BoxColliderType) {
            return component.get();
        }
    }
    return nullptr;
}

// The axis-aligned world box around a box given in the transform's local space.
Bounds WorldBox(const Transform& transform, const Vector3& center, const Vector3& size)
{
    const Vector3 half = size * 0.5F;
    Bounds box(transform.TransformPoint(center), Vector3(0.0F));
    for (const float sx : {-1.0F, 1.0F}) {
        for (const float sy : {-1.0F, 1.0F}) {
            for (const float sz : {-1.0F, 1.0F}) {
                box.Encapsulate(transform.TransformPoint(center + Vector3(sx * half.x, sy * half.y, sz * half.z)));
            }
        }
    }
    return box;
}

} // namespace

std::optional<Bounds> EntryVolumeBounds(const GameObject& room)
{
    const auto* volume = room.GetComponentInChildren<AmbienceRoom>();
    if (volume == nullptr) {
        return std::nullopt;
    }
    Component* box = FindBoxCollider(volume->gameObject());
    if (box == nullptr) {
        return std::nullopt;
    }
    const std::optional<Vector3> center = ReadVector(*box, "center");
    const std::optional<Vector3> size = ReadVector(*box, "size");
    if (!center || !size) {
        return std::nullopt;
    }
    return WorldBox(volume->transform(), *center, *size);
}

std::optional<Bounds> MeshRendererBounds(const GameObject& /*room*/)
{
    // Rooms have no renderers until their geometry is drawn; the box then stays empty, which nothing in the
    // level build reads beyond its existence.
    return std::nullopt;
}

Bounds Scaled(const Bounds& box, float factor) { return Bounds(box.Center(), box.Size() * factor); }

} // namespace facility
