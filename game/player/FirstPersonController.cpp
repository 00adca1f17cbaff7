#include "game/player/FirstPersonController.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Transform.hpp"
#include "game/player/PlayerNeighbours.hpp"
#include "game/player/Stamina.hpp"

namespace facility {

const ComponentType& FirstPersonController::StaticType()
{
    static const ComponentType type =
        ComponentType::Define<FirstPersonController>("FirstPersonController").Order(ExecutionOrder::Movement);
    return type;
}

void FirstPersonController::VisitFields(FieldVisitor& fields)
{
    fields.Field("m_IsWalking", m_IsWalking);
    fields.Field("m_WalkSpeed", m_WalkSpeed);
    fields.Field("m_RunSpeed", m_RunSpeed);
    fields.Field("m_CurrentSpeed", m_CurrentSpeed);
    fields.Field("speedd", speedd);
    fields.Field("canrun", canrun);
    fields.Field("m_JumpSpeed", m_JumpSpeed);
    fields.Field("m_StickToGroundForce", m_StickToGroundForce);
    fields.Field("m_GravityMultiplier", m_GravityMultiplier);
    m_MouseLook.VisitFields(fields);
    fields.Field("m_UseFovKick", m_UseFovKick);
    fields.Field("m_Camera", m_Camera);
}

void FirstPersonController::Start()
{
    if (!PlayerNeighbours::IsLocalPlayer(gameObject())) {
        return;
    }
    stamina = scenes().FindObjectOfType<Stamina>();
    if (const Transform* camera = m_Camera.Get()) {
        m_OriginalCameraPosition = camera->localPosition();
        m_MouseLook.Init(transform(), *camera, scenes());
    }
    m_Jumping = false;
    m_Jump = false;
}

void FirstPersonController::ChangeXVector(float change)
{
    m_MouseLook.m_CharacterTargetRot = m_MouseLook.m_CharacterTargetRot * Euler(change, 0.0F, 0.0F);
}

void FirstPersonController::ChangeYVector(float change)
{
    m_MouseLook.m_CharacterTargetRot = m_MouseLook.m_CharacterTargetRot * Euler(0.0F, change, 0.0F);
}

void FirstPersonController::ChangeZVector(float change)
{
    m_MouseLook.m_CharacterTargetRot = m_MouseLook.m_CharacterTargetRot * Euler(0.0F, 0.0F, change);
}

void FirstPersonController::SetXVector(float set) { m_MouseLook.m_CharacterTargetRot = Euler(set, 0.0F, 0.0F); }

void FirstPersonController::SetYVector(float set) { m_MouseLook.m_CharacterTargetRot = Euler(0.0F, set, 0.0F); }

void FirstPersonController::SetZVector(float set) { m_MouseLook.m_CharacterTargetRot = Euler(0.0F, 0.0F, set); }

} // namespace facility
