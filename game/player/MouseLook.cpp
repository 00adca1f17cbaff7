/*
 * Turns mouse movement into body yaw and camera pitch, and captures or frees the pointer. Init
 * seeds two target rotations from the transforms, and it has to run before LookRotation, because
 * the targets start as identity and the first look would otherwise snap the view. LookRotation
 * then accumulates into those targets and writes them out directly, smoothed, or by a separate
 * path under a forced gaze. UpdateCursorLock keeps the player's wish to lock apart from the
 * capture last sent to the platform.
 */
#include "game/player/MouseLook.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/services/input/Input.hpp"
#include "engine/services/input/InputModule.hpp"
#include "game/player/LookAtSomePoint.hpp"

namespace facility {

namespace {

// The app in the foreground with its window focused, and the game running: the screens that stop it (the pause
// menu, the death screen, the inventory, the code panel) are worked with the pointer.
bool HasAttention(SceneManager& scenes)
{
    const InputModule* module = scenes.services().Find<InputModule>();
    // Time scale counts as well as focus: a menu that stops time at 0 frees the pointer even
    // though the window is still focused.
    return module != nullptr && !module->IsPaused() && module->HasFocus() && scenes.time().timeScale() > 0.0F;
}

} // namespace

void MouseLook::VisitFields(FieldVisitor& fields)
{
    fields.Field("m_MouseLook.XSensitivity", XSensitivity);
    fields.Field("m_MouseLook.YSensitivity", YSensitivity);
    fields.Field("m_MouseLook.clampVerticalRotation", clampVerticalRotation);
    fields.Field("m_MouseLook.MinimumX", MinimumX);
    fields.Field("m_MouseLook.MaximumX", MaximumX);
    fields.Field("m_MouseLook.smooth", smooth);
    fields.Field("m_MouseLook.smoothTime", smoothTime);
    fields.Field("m_MouseLook.lockCursor", lockCursor);
}

void MouseLook::Init(const Transform& character, const Transform& camera, const SceneManager& scenes)
{
    m_CharacterTargetRot = character.localRotation();
    m_CameraTargetRot = camera.localRotation();
    point = scenes.FindObjectOfType<LookAtSomePoint>();
}

void MouseLook::LookRotation(Transform& character, Transform& camera, const Input* input, float deltaTime)
{
    // Without input both turns are 0, yet the targets are still applied. An axis value of 1.5 at
    // the default sensitivity of 2 gives a yaw of 3; deltaTime plays no part here.
    const float yaw = input != nullptr ? input->GetAxis(Input::mouseX) * XSensitivity : 0.0F;
    const float pitch = input != nullptr ? input->GetAxis(Input::mouseY) * YSensitivity : 0.0F;

    const LookAtSomePoint* gaze = point.Get();
    if (gaze != nullptr && gaze->toLook) {
        // Each axis is judged alone. An idle one takes its target from the transform, so the turn
        // made by the gaze survives; a moving one builds on its stored target.
        if (yaw == 0.0F) {
            m_CharacterTargetRot = character.localRotation();
        }
        if (pitch == 0.0F) {
            m_CameraTargetRot = camera.localRotation();
        }
        m_CharacterTargetRot = m_CharacterTargetRot * Euler(0.0F, yaw, 0.0F);
        m_CameraTargetRot = m_CameraTargetRot * Euler(-pitch, 0.0F, 0.0F);
        // Only roll is dropped, so the body keeps a pitch given by the gaze. This path applies
        // neither the clamp nor the smoothing.
        Vector3 body = EulerAngles(m_CharacterTargetRot);
        body.z = 0.0F;
        character.SetLocalEulerAngles(body);
        camera.SetLocalRotation(m_CameraTargetRot);
        return;
    }

    m_CharacterTargetRot = m_CharacterTargetRot * Euler(0.0F, yaw, 0.0F);
    m_CameraTargetRot = m_CameraTargetRot * Euler(-pitch, 0.0F, 0.0F);
    // Rebuilding the target from its yaw alone keeps the body upright and discards pitch or roll
    // left over from a gaze.
    m_CharacterTargetRot = Euler(0.0F, EulerAngles(m_CharacterTargetRot).y, 0.0F);
    if (clampVerticalRotation) {
        m_CameraTargetRot = ClampRotationAroundXAxis(m_CameraTargetRot);
    }
    // The targets hold the full turn either way; smoothing only delays the transforms. With
    // smoothTime 5 and a 0.02 s frame the fraction is 0.1, a tenth of the remaining turn.
    if (smooth) {
        character.SetLocalRotation(Slerp(character.localRotation(), m_CharacterTargetRot, smoothTime * deltaTime));
        camera.SetLocalRotation(Slerp(camera.localRotation(), m_CameraTargetRot, smoothTime * deltaTime));
    } else {
        character.SetLocalRotation(m_CharacterTargetRot);
        camera.SetLocalRotation(m_CameraTargetRot);
    }
}

void MouseLook::UpdateCursorLock(const Input* input, SceneManager& scenes)
{
    if (!lockCursor) {
        return;
    }
    // Escape is tested first, so it wins when both are released in the same frame.
    if (input != nullptr && input->GetKeyUp(KeyCode::Escape)) {
        m_cursorIsLocked = false;
    } else if (input != nullptr && input->GetMouseButtonUp(0)) {
        m_cursorIsLocked = true;
    }
    // Losing attention leaves m_cursorIsLocked alone, so the capture returns without another click
    // once attention does.
    CaptureCursor(scenes, m_cursorIsLocked && HasAttention(scenes));
}

void MouseLook::ReleaseCursor(SceneManager& scenes) { CaptureCursor(scenes, false); }

void MouseLook::CaptureCursor(SceneManager& scenes, bool captured)
{
    InputModule* module = scenes.services().Find<InputModule>();
    // The platform is called only on a change. Without a module cursorCaptured stays as it was, so
    // a later call tries again.
    if (module == nullptr || captured == cursorCaptured) {
        return;
    }
    cursorCaptured = captured;
    module->platform().SetCursorLocked(captured);
}

Quaternion MouseLook::ClampRotationAroundXAxis(Quaternion rotation) const
{
    // The divisions below need a non-zero w, so a half turn passes through unclamped.
    if (rotation.w == 0.0F) {
        return rotation;
    }
    rotation.x /= rotation.w;
    rotation.y /= rotation.w;
    rotation.z /= rotation.w;
    rotation.w = 1.0F;
    constexpr float toDegrees = 180.0F / glm::pi<float>();
    // For a pure pitch, x / w is the tangent of half the angle. A ratio of 1.732 gives 120
    // degrees, which clamps to 90 and goes back as tan(45 degrees) = 1. std::clamp requires
    // MinimumX to be no greater than MaximumX.
    const float angle = std::clamp(2.0F * toDegrees * std::atan(rotation.x), MinimumX, MaximumX);
    rotation.x = std::tan(0.5F * angle / toDegrees);
    return Normalized(rotation);
}

} // namespace facility
