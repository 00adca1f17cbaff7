/*
 * Turns local poses into world poses along the parent chain and keeps the results until something
 * in the chain changes. The pose setters end in SetLocalPose, which takes a fresh stamp through
 * Touch and notes the object in the scene's change feed. A world read first calls WorldVersion,
 * which compares stamps up to the top and drops outdated values, and then a Kept method, which
 * fills in the one value asked for. The Kept methods trust the parent's kept values without
 * checking, so that order must hold. Changes of parent and sibling order are handed to the scene
 * side through scenes().
 */
#include "engine/scene/Transform.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneManager.hpp"

namespace facility {

namespace {

// The rotation whose forward is `direction` and whose up is as close to `up` as it can be.
Quaternion LookRotationTowards(const Vector3& direction, const Vector3& up)
{
    // The direction must not be zero, or normalising it gives NaN; LookAt returns early in that
    // case.
    const Vector3 forward = glm::normalize(direction);
    // Up cross forward gives +x in this space: (0,1,0) x (0,0,1) = (1,0,0).
    Vector3 right = glm::cross(up, forward);
    if (glm::dot(right, right) < 1e-12F) {
        // Looking straight along `up`: any right-hand side will do, so take one that is never parallel.
        right = glm::cross(std::abs(forward.y) < 0.9F ? Vec3::up : Vec3::forward, forward);
    }
    // Normalised because the cross product is shorter than 1 whenever `up` is not perpendicular to
    // forward.
    right = glm::normalize(right);
    const Vector3 trueUp = glm::cross(forward, right);
    // The matrix columns are where the x, y and z axes end up, so the order right, up, forward is
    // what sends +z to `direction`.
    return Normalized(glm::quat_cast(glm::mat3(right, trueUp, forward)));
}

// An axis scaled to 0 has no inverse; answering 0 keeps infinities and NaN out of local positions.
float SafeDivide(float value, float by) { return by == 0.0F ? 0.0F : value / by; }

} // namespace

const ComponentType& Transform::StaticType()
{
    static const ComponentType type = ComponentType::Define<Transform>("Transform");
    return type;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays)
{
    scenes().Reparent(*this, newParent, worldPositionStays);
    // Runs whatever Reparent decided, so a refused move also takes a stamp and has the world
    // values computed again.
    Touch();
}

void Transform::SetLocalPose(const Vector3& position, const Quaternion& rotation, const Vector3& scale)
{
    // The comparison is exact: a tiny difference counts as a change, and so does a negated
    // quaternion, though it is the same rotation.
    if (position == localPositionValue && rotation == localRotationValue && scale == localScaleValue) {
        return;
    }
    localPositionValue = position;
    localRotationValue = rotation;
    localScaleValue = scale;
    Touch();
}

void Transform::Touch()
{
    // Incremented before use, so a stamp taken here is at least 1 and differs from the initial 0.
    stamp = ++latestStamp;
    GameObject& object = gameObject();
    // Templates take a stamp too but stay out of the scene's change feed.
    if (!object.IsTemplate()) {
        scenes().changes().Note(object);
    }
}

Transform& Transform::root()
{
    Transform* at = this;
    while (at->parentTransform != nullptr) {
        at = at->parentTransform;
    }
    return *at;
}

Transform* Transform::GetChild(int index) const
{
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    return childList[static_cast<std::size_t>(index)];
}

// For "a/b" the first pass matches "a" and cuts the path to "b"; the second finds no slash and
// returns the match or null. Only the first child of a given name is followed, so a later sibling
// "a" that does have a "b" is not tried.
Transform* Transform::Find(std::string_view path) const
{
    const Transform* at = this;
    while (at != nullptr) {
        const auto slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        const auto match = std::find_if(at->childList.begin(), at->childList.end(),
                                        [step](const Transform* child) { return child->name() == step; });
        at = match != at->childList.end() ? *match : nullptr;
        if (slash == std::string_view::npos) {
            return const_cast<Transform*>(at);
        }
        path.remove_prefix(slash + 1);
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const
{
    // Starts at the parent, so a transform is not its own child, while an ancestor at any depth
    // counts.
    for (const Transform* at = parentTransform; at != nullptr; at = at->parentTransform) {
        if (at == &ancestor) {
            return true;
        }
    }
    return false;
}

int Transform::GetSiblingIndex() const
{
    // Objects without a parent have no sibling list of their own, so their order is read from the
    // scene's root objects.
    if (parentTransform == nullptr) {
        const auto& roots = gameObject().scene().GetRootGameObjects();
        return static_cast<int>(std::find(roots.begin(), roots.end(), &gameObject()) - roots.begin());
    }
    const auto& siblings = parentTransform->childList;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) { scenes().MoveSibling(*this, index); }

Vector3 Transform::position() const
{
    (void)WorldVersion();
    return KeptPosition();
}

void Transform::SetPosition(const Vector3& value)
{
    SetLocalPosition(parentTransform != nullptr ? parentTransform->InverseTransformPoint(value) : value);
}

Quaternion Transform::rotation() const
{
    (void)WorldVersion();
    return KeptRotation();
}

void Transform::SetRotation(const Quaternion& value)
{
    // The conjugate of a unit quaternion is its inverse, so this takes the parent's turn out of
    // the world rotation. SetLocalRotation normalises the result, which covers the unparented
    // case.
    const Quaternion local =
        parentTransform != nullptr ? glm::conjugate(parentTransform->rotation()) * Normalized(value) : value;
    SetLocalRotation(local);
}

Vector3 Transform::lossyScale() const
{
    (void)WorldVersion();
    return KeptScale();
}

Matrix4 Transform::localToWorldMatrix() const
{
    (void)WorldVersion();
    return KeptMatrix();
}

std::uint64_t Transform::WorldVersion() const
{
    // The parent goes first, so its kept values are already current when a child's Kept method
    // reads them.
    const std::uint64_t parentVersion = parentTransform != nullptr ? parentTransform->WorldVersion() : 0;
    // If the parent moves and its version goes from 5 to 8, a child that remembers 5 no longer
    // matches and takes 9, which in turn outdates its own children when they are next read.
    if (world.version == 0 || world.ownStamp != stamp || world.parentVersion != parentVersion) {
        // One count serves all transforms, so a new parent cannot happen to carry the old parent's
        // version, and 0 stays free to mean nothing kept.
        world.version = ++latestWorldVersion;
        world.ownStamp = stamp;
        world.parentVersion = parentVersion;
        world.hasMatrix = world.hasRotation = world.hasPosition = world.hasScale = false;
    }
    return world.version;
}

// Each value is computed exactly as a walk up the chain computes it, so keeping it changes no result.

const Matrix4& Transform::KeptMatrix() const
{
    if (!world.hasMatrix) {
        const Matrix4 parentMatrix = parentTransform != nullptr ? parentTransform->KeptMatrix() : Matrix4(1.0F);
        // Applied to a point from right to left: scale, rotate, translate, then the parent's
        // matrix.
        world.matrix = glm::scale(glm::translate(parentMatrix, localPositionValue) * glm::mat4_cast(localRotationValue),
                                  localScaleValue);
        world.hasMatrix = true;
    }
    return world.matrix;
}

const Quaternion& Transform::KeptRotation() const
{
    if (!world.hasRotation) {
        world.rotation =
            parentTransform != nullptr ? parentTransform->KeptRotation() * localRotationValue : localRotationValue;
        world.hasRotation = true;
    }
    return world.rotation;
}

const Vector3& Transform::KeptPosition() const
{
    if (!world.hasPosition) {
        // The local position is a point in the parent's space, so this transform's own rotation
        // and scale play no part.
        world.position =
            parentTransform != nullptr ? parentTransform->TransformPoint(localPositionValue) : localPositionValue;
        world.hasPosition = true;
    }
    return world.position;
}

const Vector3& Transform::KeptScale() const
{
    if (!world.hasScale) {
        world.scale = parentTransform != nullptr ? parentTransform->KeptScale() * localScaleValue : localScaleValue;
        world.hasScale = true;
    }
    return world.scale;
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo)
{
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left, as below, about
        // the world's.
        SetLocalRotation(localRotationValue * Euler(eulerDegrees));
    } else {
        SetRotation(Euler(eulerDegrees) * rotation());
    }
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp)
{
    const Vector3 direction = worldPosition - position();
    // Closer than about 1e-6 units there is no usable direction to normalise.
    if (glm::dot(direction, direction) < 1e-12F) {
        return;
    }
    SetRotation(LookRotationTowards(direction, worldUp));
}

Vector3 Transform::TransformPoint(const Vector3& localPoint) const
{
    // With position (5,0,0), scale 2 and no rotation, (1,0,0) becomes (7,0,0) in the parent's
    // space.
    const Vector3 inParent = localPositionValue + localRotationValue * (localScaleValue * localPoint);
    return parentTransform != nullptr ? parentTransform->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(const Vector3& worldPoint) const
{
    // Undoes the steps of TransformPoint in reverse, the topmost parent first: (7,0,0) less
    // (5,0,0) is (2,0,0), and divided by scale 2 gives (1,0,0) back.
    const Vector3 inParent =
        parentTransform != nullptr ? parentTransform->InverseTransformPoint(worldPoint) : worldPoint;
    const Vector3 unrotated = glm::conjugate(localRotationValue) * (inParent - localPositionValue);
    return {SafeDivide(unrotated.x, localScaleValue.x), SafeDivide(unrotated.y, localScaleValue.y),
            SafeDivide(unrotated.z, localScaleValue.z)};
}

Vector3 Transform::InverseTransformDirection(const Vector3& worldDirection) const
{
    // Only rotation is undone, so scale and position do not affect the result and the length is
    // kept.
    return glm::conjugate(rotation()) * worldDirection;
}

} // namespace facility
