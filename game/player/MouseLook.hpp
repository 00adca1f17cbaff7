#pragma once

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"

namespace facility {

class FieldVisitor;
class Input;
class LookAtSomePoint;
class SceneManager;
class Transform;

// The look of the movement controller: the look axes turn the body (yaw) and the camera (pitch), each toward
// a target rotation; a forced gaze (`LookAtSomePoint.toLook`) turns the transforms itself and the look adds to
// what it left.
struct MouseLook {
    float XSensitivity = 2.0F;
    float YSensitivity = 2.0F;
    bool clampVerticalRotation = true;
    float MinimumX = -90.0F;
    float MaximumX = 90.0F;
    bool smooth = false;
    float smoothTime = 5.0F;
    bool lockCursor = true;
    bool m_cursorIsLocked = true;
    Quaternion m_CharacterTargetRot = IdentityRotation();
    Quaternion m_CameraTargetRot = IdentityRotation();
    Handle<LookAtSomePoint> point;

    // Declares the settings under "m_MouseLook.".
    void VisitFields(FieldVisitor& fields);

    void Init(const Transform& character, const Transform& camera, const SceneManager& scenes);
    void LookRotation(Transform& character, Transform& camera, const Input* input, float deltaTime);
    // Escape releases the cursor and a left click locks it again. The pointer is captured while the lock holds
    // and the game has the player's attention: the app in the foreground, its window focused, time running.
    void UpdateCursorLock(const Input* input, SceneManager& scenes);
    // Lets the pointer go, for a look that stops.
    void ReleaseCursor(SceneManager& scenes);

    // The pitch of a rotation limited to [MinimumX, MaximumX] degrees.
    [[nodiscard]] Quaternion ClampRotationAroundXAxis(Quaternion rotation) const;

private:
    void CaptureCursor(SceneManager& scenes, bool captured);

    bool cursorCaptured = false; // what the platform was last told
};

} // namespace facility
