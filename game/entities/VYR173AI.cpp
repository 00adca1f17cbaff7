#include "game/entities/VYR173AI.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/physics/CharacterController.hpp"
#include "engine/services/physics/Physics.hpp"
#include "game/entities/NTFAI_improved.hpp"
#include "game/entities/VYR173Mover.hpp"

namespace facility {

namespace {

constexpr float StartSpeed = 10.0F;
constexpr float FloorProbe = 6.0F;
constexpr float FloorGap = 0.5F;
constexpr float BoxHeight = 1.0F;
constexpr double BlinkWindow = 0.15;

} // namespace

const ComponentType& VYR173AI::StaticType()
{
    static const ComponentType type = ComponentType::Define<VYR173AI>("VYR173AI");
    return type;
}

void VYR173AI::VisitFields(FieldVisitor& fields)
{
    fields.Field("canMove", canMove);
    fields.Field("captured", captured);
    fields.Field("ntf", ntf);
    fields.Field("speed", speed);
    fields.Field("cont_box", cont_box);
    fields.Field("agent", agent);
    fields.Field("MOVE", MOVE);
    fields.Field("horrorPlayed", horrorPlayed);
}

void VYR173AI::Start()
{
    speed = StartSpeed;
    if (!agent) {
        agent = gameObject().GetComponent<VYR173Mover>();
    }
}

void VYR173AI::ContBox(NTFAI_improved& carrier)
{
    captured = true;
    canMove = false;
    if (GameObject* box = cont_box.Get()) {
        box->SetActive(true);
    }
    ntf = carrier;
    for (Collider* collider : gameObject().GetComponents<Collider>()) {
        collider->SetEnabled(false);
    }
    transform().SetPosition(carrier.transform().position() + Vector3(0.0F, BoxHeight, 0.0F));
}

void VYR173AI::Warp(float x, float y, float z, bool canM)
{
    CharacterController* controller = gameObject().GetComponent<CharacterController>();
    if (controller != nullptr) {
        controller->SetEnabled(false);
    }
    Vector3 position(x, y, z);
    if (const Physics* physics = scenes().services().Find<Physics>()) {
        const auto floor = physics->Raycast(position, Vector3(0.0F, -1.0F, 0.0F), FloorProbe);
        if (floor && floor->distance > FloorGap) {
            position = floor->point;
        }
    }
    transform().SetPosition(position);
    if (controller != nullptr) {
        controller->SetEnabled(true);
    }
    if (canM && !captured) {
        canMove = true;
    }
}

void VYR173AI::BlinkMoveVYR173()
{
    if (!canMove) {
        return;
    }
    MOVE = true;
    horrorPlayed = false;
    StartCoroutine(CloseBlinkWindow());
}

Routine VYR173AI::CloseBlinkWindow()
{
    co_await WaitSeconds(BlinkWindow);
    MOVE = false;
    if (VYR173Mover* mover = agent.Get()) {
        mover->Destino = {};
    }
}

} // namespace facility
