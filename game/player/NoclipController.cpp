/*
 * Moves the player through space without collision while flight is on. EnableNoclip and
 * DisableNoclip are registered by name, so they can be called without knowing the class; they
 * switch the shared en flag, this component's noclipEnabled and the character collider together.
 * Update reads only noclipEnabled and shifts the position directly.
 */
#include "game/player/NoclipController.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/services/input/Input.hpp"
#include "engine/services/physics/CharacterController.hpp"
#include "game/player/FirstPersonController.hpp"

namespace facility {

bool NoclipController::en = false;

const ComponentType& NoclipController::StaticType()
{
    static const ComponentType type = ComponentType::Define<NoclipController>("NoclipController")
                                          .Method("EnableNoclip", &NoclipController::EnableNoclip)
                                          .Method("DisableNoclip", &NoclipController::DisableNoclip);
    return type;
}

void NoclipController::VisitFields(FieldVisitor& fields)
{
    fields.Field("fps", fps);
    fields.Field("noclipEnabled", noclipEnabled);
    fields.Field("speed", speed);
}

void NoclipController::EnableNoclip()
{
    en = true;
    SetColliderEnabled(false);
    noclipEnabled = true;
}

void NoclipController::DisableNoclip()
{
    en = false;
    noclipEnabled = false;
    SetColliderEnabled(true);
}

void NoclipController::SetColliderEnabled(bool on)
{
    // A body without a collider can still fly; only the switch is skipped.
    if (auto* collider = GetComponent<CharacterController>()) {
        collider->SetEnabled(on);
    }
}

// The step is per frame, not per second, as the console's flight speed was always tuned.
void NoclipController::Update()
{
    if (!noclipEnabled) {
        return;
    }
    const Input* input = scenes().services().Find<Input>();
    const FirstPersonController* controller = fps.Get();
    const Transform* camera = controller != nullptr ? controller->m_Camera.Get() : nullptr;
    // Flight stays enabled but stands still for the frame when input, the controller or its camera
    // cannot be found.
    if (input == nullptr || camera == nullptr) {
        return;
    }
    // Using the camera's own forward means that looking up and pressing forward climbs.
    const Vector3 direction =
        camera->forward() * input->GetAxis(Input::vertical) + camera->right() * input->GetAxis(Input::horizontal);
    // At the default speed a full axis moves 0.25 units a frame walking and 0.5 running, so 60
    // frames a second gives 15 or 30 units a second.
    const float step = controller->m_IsWalking ? speed : speed * 2.0F;
    transform().SetPosition(transform().position() + direction * step);
}

} // namespace facility
