/*
 * Ties a camera component to its entry in the render scene. State() gathers the fields and the
 * object's placement into one snapshot, which CreateEntry registers and SyncToScene writes over
 * the old entry. The point, ray and frustum conversions build their own snapshot on each call, so
 * they follow field changes that haven't been synced yet.
 */
#include "engine/services/render/Camera.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/render/RenderModule.hpp"

namespace facility {

namespace {

// The order must match CameraClearFlags: the enum's value indexes this array, and an index found
// here is cast back to the enum.
constexpr std::string_view clearFlagNames[] = {"Skybox", "SolidColor", "Depth", "Nothing"};

} // namespace

const ComponentType& Camera::StaticType()
{
    static const ComponentType type = ComponentType::Define<Camera>("Camera").Method("Render", &Camera::Render);
    return type;
}

void Camera::VisitFields(FieldVisitor& fields)
{
    fields.Field("fieldOfView", fieldOfView);
    fields.Field("nearClipPlane", nearClipPlane);
    fields.Field("farClipPlane", farClipPlane);
    fields.Field("depth", depth);
    // The flag passes through the visitor as a name, which the visitor may replace. The name is
    // then looked up again; an unknown one is logged and leaves clearFlags as it was.
    std::string flags(clearFlagNames[static_cast<int>(clearFlags)]);
    fields.Field("clearFlags", flags);
    const auto* named = std::find(std::begin(clearFlagNames), std::end(clearFlagNames), flags);
    if (named == std::end(clearFlagNames)) {
        Log::Error("Camera: unknown clearFlags '" + flags + "'");
    } else {
        clearFlags = static_cast<CameraClearFlags>(named - std::begin(clearFlagNames));
    }
    fields.Field("backgroundColor", backgroundColor);
    fields.Field("frustumOnly", frustumOnly);
}

Camera* Camera::main(const SceneManager& scenes)
{
    for (Camera* camera : scenes.FindObjectsOfType<Camera>()) {
        if (camera->enabled() && camera->CompareTag(mainCameraTag)) {
            return camera;
        }
    }
    return nullptr;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const
{
    return facility::WorldToScreenPoint(State(), TargetRect(), world);
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const
{
    return facility::ScreenPointToRay(State(), TargetRect(), screen);
}

Ray Camera::ViewportPointToRay(const Vector2& viewport) const
{
    return facility::ViewportPointToRay(State(), TargetRect(), viewport);
}

FrustumPlanes Camera::CalculateFrustumPlanes() const
{
    return facility::CalculateFrustumPlanes(WorldToClipMatrix(State(), TargetRect()));
}

void Camera::Render()
{
    // This comes first because the module pointer below is dereferenced without a test, and the
    // draw needs a cameraId that names an entry.
    if (!EnsureEntry()) {
        return;
    }
    RenderModule& module = *FindModule();
    // Copies the current fields into the scene before drawing, or the picture would show the state
    // of the last sync.
    SyncToScene(module.scene());
    module.service().RenderCamera(cameraId);
}

void Camera::CreateEntry(RenderModule& module)
{
    cameraId = module.scene().CreateCamera(State());
    module.Own(*this, cameraId);
}

void Camera::SyncToScene(RenderScene& scene)
{
    CameraState* entry = scene.FindCamera(cameraId);
    if (entry == nullptr) {
        return;
    }
    *entry = State();
}

CameraState Camera::State() const
{
    CameraState state;
    state.worldMatrix = transform().localToWorldMatrix();
    // The entry takes IsDrawn() rather than the component's plain enabled flag.
    state.enabled = IsDrawn();
    state.fieldOfView = fieldOfView;
    state.nearClipPlane = nearClipPlane;
    state.farClipPlane = farClipPlane;
    state.depth = depth;
    state.clearFlags = clearFlags;
    state.backgroundColor = backgroundColor;
    state.targetTexture = targetTexture;
    state.frustumOnly = frustumOnly;
    state.brightness = brightness;
    state.motionBlur = motionBlur;
    return state;
}

Rect Camera::TargetRect() const
{
    const RenderScene& scene = Scene();
    // An id that finds no render texture falls back to the screen's size.
    if (const RenderTextureDesc* target = scene.FindRenderTexture(targetTexture)) {
        return PixelRect(State(), target->width, target->height);
    }
    return PixelRect(State(), scene.ScreenWidth(), scene.ScreenHeight());
}

} // namespace facility
