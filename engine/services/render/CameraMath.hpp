#pragma once

#include "engine/core/Math.hpp"
#include "engine/services/render/RenderState.hpp"

namespace facility {

struct Ray {
    Vector3 origin{0.0F};
    Vector3 direction{0.0F, 0.0F, 1.0F};
};

// The one place where the left-handed, y-up world meets GL's clip space: the projection maps a view space
// that looks along +z into GL's clip cube, so view matrices and meshes stay in world conventions.
Matrix4 ProjectionMatrix(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane);
// The inverse of the camera's placement, with any scale in its world matrix removed.
Matrix4 ViewMatrix(const Matrix4& cameraWorld);
// Projection times view of a camera drawing into a pixel rectangle.
Matrix4 WorldToClipMatrix(const CameraState& camera, const Rect& pixelRect);
// The camera's pixel rectangle on a target of the given size.
Rect PixelRect(const CameraState& camera, int targetWidth, int targetHeight);

// Screen position (pixels, origin bottom-left) of a world point; z is its distance in front of the camera,
// negative behind it.
Vector3 WorldToScreenPoint(const CameraState& camera, const Rect& pixelRect, const Vector3& world);
// A ray from the near plane through a screen pixel position.
Ray ScreenPointToRay(const CameraState& camera, const Rect& pixelRect, const Vector2& screen);
// The same for a viewport position in [0, 1] over the camera's rectangle.
Ray ViewportPointToRay(const CameraState& camera, const Rect& pixelRect, const Vector2& viewport);

} // namespace facility
