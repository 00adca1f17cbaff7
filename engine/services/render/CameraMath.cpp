/*
 * Builds a camera's matrices and pixel rectangle, and maps between world points, screen pixels and
 * rays. WorldToClipMatrix is the shared step: WorldToScreenPoint applies it, and ScreenPointToRay
 * applies its inverse. The aspect ratio comes from the pixel rectangle, so both directions agree
 * only when given the same rectangle.
 */
#include "engine/services/render/CameraMath.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace facility {

namespace {

float AspectOf(const Rect& pixelRect) { return pixelRect.height > 0.0F ? pixelRect.width / pixelRect.height : 1.0F; }

Vector3 Unproject(const Matrix4& clipToWorld, const Vector3& ndc)
{
    const Vector4 world = clipToWorld * Vector4(ndc, 1.0F);
    // Dividing by w undoes the perspective; without it the point would be off by that factor.
    return Vector3(world) / world.w;
}

} // namespace

Matrix4 ProjectionMatrix(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane)
{
    // At 0 or 180 degrees the tangent of the half angle is zero or unbounded, so the angle stays
    // between them.
    const float fov = glm::radians(std::clamp(fieldOfViewDegrees, 0.01F, 179.0F));
    const float safeNear = std::max(nearPlane, 1e-5F);
    // The projection divides by far minus near, so far is kept slightly beyond near even when the
    // two are set equal.
    const float safeFar = std::max(farPlane, safeNear * 1.0001F);
    return glm::perspectiveLH_NO(fov, std::max(aspect, 1e-5F), safeNear, safeFar);
}

Matrix4 ViewMatrix(const Matrix4& cameraWorld)
{
    Matrix4 rigid = cameraWorld;
    for (int axis = 0; axis < 3; ++axis) {
        const Vector3 column(rigid[axis]);
        const float length = glm::length(column);
        // Scale is removed by giving each axis unit length; under a parent scaled by 2, view
        // distances would otherwise be halved. A zero axis is left alone to avoid dividing by
        // zero.
        if (length > 0.0F) {
            rigid[axis] = Vector4(column / length, 0.0F);
        }
    }
    return glm::inverse(rigid);
}

Matrix4 WorldToClipMatrix(const CameraState& camera, const Rect& pixelRect)
{
    return ProjectionMatrix(camera.fieldOfView, AspectOf(pixelRect), camera.nearClipPlane, camera.farClipPlane) *
           ViewMatrix(camera.worldMatrix);
}

Rect PixelRect(const CameraState& camera, int targetWidth, int targetHeight)
{
    const auto width = static_cast<float>(targetWidth);
    const auto height = static_cast<float>(targetHeight);
    const float x0 = std::clamp(camera.rect.x, 0.0F, 1.0F);
    const float y0 = std::clamp(camera.rect.y, 0.0F, 1.0F);
    // Clamping the far edges rather than the size keeps just the part on the target: x -0.25 and
    // width 0.5 on 800 pixels give x 0 and width 200.
    const float x1 = std::clamp(camera.rect.x + camera.rect.width, 0.0F, 1.0F);
    const float y1 = std::clamp(camera.rect.y + camera.rect.height, 0.0F, 1.0F);
    return {x0 * width, y0 * height, (x1 - x0) * width, (y1 - y0) * height};
}

Vector3 WorldToScreenPoint(const CameraState& camera, const Rect& pixelRect, const Vector3& world)
{
    const Vector3 view = Vector3(ViewMatrix(camera.worldMatrix) * Vector4(world, 1.0F));
    const Vector4 clip = WorldToClipMatrix(camera, pixelRect) * Vector4(world, 1.0F);
    // w is zero for a point level with the camera, where the division would give infinities.
    const float w = clip.w != 0.0F ? clip.w : 1e-6F;
    const Vector2 ndc = Vector2(clip) / w;
    // Maps -1..1 onto the rectangle: ndc.x 0 with a left edge of 100 and a width of 800 gives 100
    // + 0.5 * 800 = 500.
    return {pixelRect.x + (ndc.x + 1.0F) * 0.5F * pixelRect.width,
            pixelRect.y + (ndc.y + 1.0F) * 0.5F * pixelRect.height, view.z};
}

Ray ScreenPointToRay(const CameraState& camera, const Rect& pixelRect, const Vector2& screen)
{
    const float width = std::max(pixelRect.width, 1.0F);
    const float height = std::max(pixelRect.height, 1.0F);
    const Vector2 ndc{(screen.x - pixelRect.x) / width * 2.0F - 1.0F, (screen.y - pixelRect.y) / height * 2.0F - 1.0F};
    const Matrix4 clipToWorld = glm::inverse(WorldToClipMatrix(camera, pixelRect));
    // The same screen position is taken at both ends of GL's depth range, -1 and 1; the line
    // between the two points is the ray.
    const Vector3 nearPoint = Unproject(clipToWorld, {ndc, -1.0F});
    const Vector3 farPoint = Unproject(clipToWorld, {ndc, 1.0F});
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

Ray ViewportPointToRay(const CameraState& camera, const Rect& pixelRect, const Vector2& viewport)
{
    return ScreenPointToRay(camera, pixelRect,
                            {pixelRect.x + viewport.x * pixelRect.width, pixelRect.y + viewport.y * pixelRect.height});
}

} // namespace facility
