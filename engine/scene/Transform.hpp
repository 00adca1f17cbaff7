#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/scene/Component.hpp"

namespace facility {

enum class Space { Self, World };

// Position, rotation and scale of an object, and its place in the hierarchy. Every object has exactly one,
// created with it. Local values are relative to the parent; world values are computed from the parent chain
// and kept until this transform or one above it changes, so a write is seen at once everywhere and a pose read
// again costs a walk up the chain instead of the arithmetic.
class Transform final : public Component {
    FACILITY_COMPONENT(Transform)

    // Hierarchy
    [[nodiscard]] Transform* parent() const { return parentTransform; }
    // Keeps the world pose by default; otherwise the local pose is kept and now reads relative to `newParent`.
    // A null parent moves the object to the top of its scene. Refused (logged) when it would make a cycle or
    // mix a template with a scene object.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    [[nodiscard]] Transform& root();
    [[nodiscard]] int childCount() const { return static_cast<int>(childList.size()); }
    // Null when the index is out of range.
    [[nodiscard]] Transform* GetChild(int index) const;
    [[nodiscard]] const std::vector<Transform*>& children() const { return childList; }
    // A direct child by exact name, inactive ones included; "a/b" walks down one name per step.
    [[nodiscard]] Transform* Find(std::string_view path) const;
    [[nodiscard]] bool IsChildOf(const Transform& ancestor) const;
    [[nodiscard]] int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(INT32_MAX); }

    // Local pose
    [[nodiscard]] Vector3 localPosition() const { return localPositionValue; }
    void SetLocalPosition(const Vector3& value) { SetLocalPose(value, localRotationValue, localScaleValue); }
    [[nodiscard]] Quaternion localRotation() const { return localRotationValue; }
    // Rotations are normalised on assignment.
    void SetLocalRotation(const Quaternion& value)
    {
        SetLocalPose(localPositionValue, Normalized(value), localScaleValue);
    }
    [[nodiscard]] Vector3 localEulerAngles() const { return EulerAngles(localRotationValue); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Euler(degrees)); }
    [[nodiscard]] Vector3 localScale() const { return localScaleValue; }
    void SetLocalScale(const Vector3& value) { SetLocalPose(localPositionValue, localRotationValue, value); }

    // World pose
    [[nodiscard]] Vector3 position() const;
    void SetPosition(const Vector3& value);
    [[nodiscard]] Quaternion rotation() const;
    void SetRotation(const Quaternion& value);
    [[nodiscard]] Vector3 eulerAngles() const { return EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Euler(degrees)); }
    // The product of the scales up the chain; exact unless a rotated parent is scaled unevenly.
    [[nodiscard]] Vector3 lossyScale() const;
    [[nodiscard]] Vector3 forward() const { return rotation() * Vec3::forward; }
    [[nodiscard]] Vector3 right() const { return rotation() * Vec3::right; }
    [[nodiscard]] Vector3 up() const { return rotation() * Vec3::up; }
    [[nodiscard]] Matrix4 localToWorldMatrix() const;

    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    // Turns forward toward the point, with up as close to `worldUp` as it can be. Nothing happens when the point
    // is the object's own position.
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vec3::up);
    void LookAt(const Transform& target, const Vector3& worldUp = Vec3::up) { LookAt(target.position(), worldUp); }
    [[nodiscard]] Vector3 TransformPoint(const Vector3& localPoint) const;
    [[nodiscard]] Vector3 InverseTransformPoint(const Vector3& worldPoint) const;
    [[nodiscard]] Vector3 TransformDirection(const Vector3& localDirection) const
    {
        return rotation() * localDirection;
    }
    [[nodiscard]] Vector3 InverseTransformDirection(const Vector3& worldDirection) const;

    // Every write that changes the local pose, and every change of parent, takes a fresh stamp from one count
    // shared by all transforms, so renderers and colliders can tell whether they moved since they last looked
    // without comparing poses. Writing the pose a transform already has changes nothing.
    [[nodiscard]] std::uint64_t changeStamp() const { return stamp; }
    // The newest stamp of this transform and its parents: it moves whenever the world pose may have changed.
    [[nodiscard]] std::uint64_t chainChangeStamp() const
    {
        std::uint64_t latest = 0;
        for (const Transform* at = this; at != nullptr; at = at->parentTransform) {
            latest = std::max(latest, at->stamp);
        }
        return latest;
    }

private:
    friend class SceneManager;

    Transform() = default; // made only with its object
    // Stores the local pose; when it differs, takes a fresh stamp and tells the scene's change feed.
    void SetLocalPose(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    // Takes a fresh stamp and tells the scene's change feed that the object moved.
    void Touch();
    // For the scene, which writes local values straight into a transform it is copying or moving.
    void ForgetWorldPose() const { world.version = 0; }
    // A number that changes whenever the world pose may have changed: a new local pose or parent here or above. The
    // world values kept for an older number are dropped.
    std::uint64_t WorldVersion() const;
    // The kept world values, computed when missing; each needs WorldVersion() called first, which checks the parents
    // too, so the parents' kept values can be used as they are.
    const Matrix4& KeptMatrix() const;
    const Quaternion& KeptRotation() const;
    const Vector3& KeptPosition() const;
    const Vector3& KeptScale() const;

    Vector3 localPositionValue = Vec3::zero;
    Quaternion localRotationValue = IdentityRotation();
    Vector3 localScaleValue = Vec3::one;
    Transform* parentTransform = nullptr;
    std::vector<Transform*> childList;
    std::uint64_t stamp = 0;
    static inline std::uint64_t latestStamp = 0;

    // The world values computed for one state of the chain, each computed on first use.
    struct WorldPose {
        std::uint64_t version = 0;       // 0: nothing kept
        std::uint64_t ownStamp = 0;      // this transform's stamp then
        std::uint64_t parentVersion = 0; // the parent's version then, 0 at the top
        bool hasMatrix = false;
        bool hasRotation = false;
        bool hasPosition = false;
        bool hasScale = false;
        Matrix4 matrix{1.0F};
        Quaternion rotation = IdentityRotation();
        Vector3 position = Vec3::zero;
        Vector3 scale = Vec3::one;
    };
    mutable WorldPose world;
    static inline std::uint64_t latestWorldVersion = 0;
};

} // namespace facility
