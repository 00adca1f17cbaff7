#pragma once

#include <string_view>

#include "engine/services/render/CameraMath.hpp"
#include "engine/services/render/Frustum.hpp"
#include "engine/services/render/RenderComponent.hpp"

namespace facility {

inline constexpr std::string_view mainCameraTag = "MainCamera";

// A point of view the renderer draws from, placed by its object: it looks along the object's forward axis.
// Cameras draw by depth, lowest first; one with a target texture draws into it instead of the screen.
class Camera final : public RenderComponent {
    FACILITY_COMPONENT(Camera)

    float fieldOfView = 60.0F;
    float nearClipPlane = 0.3F;
    float farClipPlane = 1000.0F;
    float depth = 0.0F;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19F, 0.30F, 0.47F, 0.0F};
    // Kept for frustum tests alone: never draws and never makes anything count as visible.
    bool frustumOnly = false;
    // Set in code: a render texture of the render scene, or none for the screen.
    RenderTextureId targetTexture{};
    // The full-screen passes over this camera's picture.
    BrightnessEffect brightness{};
    MotionBlurEffect motionBlur{};

    void VisitFields(FieldVisitor& fields) override;

    // The first enabled camera tagged "MainCamera" in hierarchy order, or null.
    [[nodiscard]] static Camera* main(const SceneManager& scenes);

    // Pixels from the bottom left of the camera's target; z is the distance in front of the camera, negative
    // behind it.
    [[nodiscard]] Vector3 WorldToScreenPoint(const Vector3& world) const;
    [[nodiscard]] Ray ScreenPointToRay(const Vector2& screen) const;
    [[nodiscard]] Ray ViewportPointToRay(const Vector2& viewport) const;
    [[nodiscard]] FrustumPlanes CalculateFrustumPlanes() const;
    // Draws into the target now, enabled or not (monitors that refresh their picture on their own schedule).
    void Render();

    [[nodiscard]] CameraId id() const { return cameraId; }

protected:
    void CreateEntry(RenderModule& module) override;
    [[nodiscard]] bool HasEntry() const override { return static_cast<bool>(cameraId); }
    void SyncToScene(RenderScene& scene) override;

private:
    [[nodiscard]] CameraState State() const;
    [[nodiscard]] Rect TargetRect() const;

    CameraId cameraId{};
};

} // namespace facility
