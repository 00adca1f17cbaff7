#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Bounds.hpp"
#include "engine/core/Math.hpp"
#include "engine/services/render/Material.hpp"
#include "engine/services/render/RenderIds.hpp"

namespace facility {

// A rectangle: x and y at its bottom-left corner.
struct Rect {
    float x = 0.0F;
    float y = 0.0F;
    float width = 0.0F;
    float height = 0.0F;
};

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// Multiplies the camera's picture by an intensity.
struct BrightnessEffect {
    bool enabled = false;
    float intensity = 1.0F;
};

// Blends each new picture with the previous ones; the amount is clamped when drawn.
struct MotionBlurEffect {
    static constexpr float maxBlurAmount = 0.92F;
    bool enabled = false;
    float blurAmount = 0.8F;
};

// A camera as the scene submits it. The world matrix places the camera: it looks along its +z axis with +y
// up, in the world's left-handed frame.
struct CameraState {
    Matrix4 worldMatrix{1.0F};
    bool enabled = true;
    float fieldOfView = 60.0F;
    float nearClipPlane = 0.3F;
    float farClipPlane = 1000.0F;
    float depth = 0.0F;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19F, 0.30F, 0.47F, 0.0F};
    Rect rect{0.0F, 0.0F, 1.0F, 1.0F};
    RenderTextureId targetTexture{};
    // A camera that never draws: kept for frustum tests alone and never counted for visibility.
    bool frustumOnly = false;
    BrightnessEffect brightness{};
    MotionBlurEffect motionBlur{};
};

enum class VisibilityOverride { None, ForceVisible, ForceHidden };

// A mesh or sprite drawn with materials at a world matrix. Materials pair with sub-meshes by index; a mesh
// with more sub-meshes than materials draws the rest with the last one.
struct RendererState {
    bool enabled = true;
    Matrix4 worldMatrix{1.0F};
    MeshId mesh{};
    SpriteId sprite{};
    Color spriteColor{1.0F};
    std::vector<MaterialId> materials{};
    // Bounds in the renderer's own space instead of the mesh's (skinned meshes give their bind pose).
    std::optional<Bounds> localBounds{};
    VisibilityOverride visibilityOverride = VisibilityOverride::None;
    // A skinned mesh's joints, each as the matrix that takes the mesh as it was bound to where the joint holds it
    // now, in the renderer's own space; empty draws the mesh as it is.
    std::vector<Matrix4> jointMatrices{};
};

enum class LightType { Point, Directional };

struct LightState {
    bool enabled = true;
    LightType type = LightType::Point;
    Vector3 position{0.0F};
    Vector3 direction{0.0F, 0.0F, 1.0F};
    Color color{1.0F};
    float intensity = 1.0F;
    float range = 10.0F;
};

// A glow drawn over the picture where its source is in view.
struct LensFlareState {
    bool enabled = true;
    Vector3 position{0.0F};
    Color color{1.0F};
    float brightness = 1.0F;
};

// A rectangle of a texture in pixels, drawn as a quad of rect size / pixelsPerUnit world units around the
// pivot (given as a fraction of the rectangle).
struct SpriteData {
    std::string name{};
    TextureId texture{};
    Rect rect{};
    Vector2 pivot{0.5F};
    float pixelsPerUnit = 100.0F;
};

struct RenderTextureDesc {
    int width = 0;
    int height = 0;
    int depthBits = 0;
};

enum class FogMode { Linear };

struct SceneSettings {
    bool fog = false;
    Color fogColor{0.5F, 0.5F, 0.5F, 1.0F};
    FogMode fogMode = FogMode::Linear;
    float fogStartDistance = 0.0F;
    float fogEndDistance = 300.0F;
    Color ambientLight{0.2F, 0.2F, 0.2F, 1.0F};
    // The flat sky that cameras clearing to the skybox show.
    Color skyColor{0.19F, 0.30F, 0.47F, 1.0F};
    bool realtimeShadows = true;
    float shadowDistance = 150.0F;
};

// A screen-space rectangle drawn over every camera's picture (the user interface), in pixels from the
// bottom left. A clipped quad shows only inside its clip rectangle (scroll views).
struct OverlayQuad {
    Rect rect{};
    Rect uv{0.0F, 0.0F, 1.0F, 1.0F};
    Color color{1.0F};
    TextureId texture{};
    bool clipped = false;
    Rect clip{};
    // Radians, counter-clockwise about the rectangle's centre.
    float angle = 0.0F;
};

struct QualitySettings {
    int qualityLevel = 2;
    int antiAliasing = 0;
    // Fraction of the native resolution the frame is drawn at.
    float renderScale = 1.0F;
    // Frames per second to aim for; 0 keeps the platform's default.
    int targetFrameRate = 0;
};

} // namespace facility
