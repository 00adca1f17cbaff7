/*
 * Steers a character controller toward a target with short rays, carrying the flag bloqueado from
 * one physics step to the next. FixedUpdate asks RayPath for a direction, flattens it and moves
 * the body. While free, RayPath heads straight for the target until an obstacle comes nearer than
 * margenColision, then stores one direction into the obstacle and one along it. While blocked, it
 * follows the second until the target is in line again or the short rays find the way open.
 */
#include "game/entities/VYR173Mover.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/physics/CharacterController.hpp"
#include "engine/services/physics/Collider.hpp"
#include "engine/services/physics/Layers.hpp"

namespace facility {

namespace {

constexpr Vector3 RayHeight{0.0F, 0.5F, 0.0F};
constexpr float RightAngle = 90.0F;

// A collider on the target or anywhere below it counts as the target, so its own body is not taken
// for an obstacle.
bool Belongs(const Physics::RaycastHit& hit, const Transform& target)
{
    const Collider* collider = hit.collider.Get();
    if (collider == nullptr) {
        return false;
    }
    const Transform& at = collider->transform();
    return &at == &target || at.IsChildOf(target);
}

} // namespace

const ComponentType& VYR173Mover::StaticType()
{
    static const ComponentType type = ComponentType::Define<VYR173Mover>("VYR173Mover");
    return type;
}

void VYR173Mover::VisitFields(FieldVisitor& fields)
{
    fields.Field("layer", layer);
    fields.Field("Destino", Destino);
    fields.Field("speed", speed);
    fields.Field("controller", controller);
    fields.Field("margenColision", margenColision);
    fields.Field("direccionBloqueo", direccionBloqueo);
    fields.Field("direccionEscape", direccionEscape);
    fields.Field("bloqueado", bloqueado);
}

void VYR173Mover::Awake()
{
    if (!controller) {
        controller = gameObject().GetComponent<CharacterController>();
    }
}

// The body's own capsule, which the squad's sight rays hit, must not stop its controller.
void VYR173Mover::Start()
{
    Physics* physics = scenes().services().Find<Physics>();
    const CharacterController* body = controller.Get();
    if (physics == nullptr || body == nullptr) {
        return;
    }
    for (const Collider* collider : gameObject().GetComponents<Collider>()) {
        // The controller is itself a Collider and may turn up in this list, so it is not paired
        // with itself.
        if (collider != body) {
            physics->IgnoreCollision(*body, *collider);
        }
    }
}

// A fixed distance per physics step, not scaled by time: the entity covers 25 units a second.
void VYR173Mover::FixedUpdate()
{
    const Transform* target = Destino.Get();
    CharacterController* body = controller.Get();
    if (target == nullptr || body == nullptr) {
        return;
    }
    // The mask comes after normalizing, so a sloping direction shortens the step: (0.6, -0.8, 0)
    // at speed 0.5 covers 0.3 units on the ground.
    body->Move(RayPath(*target) * XZ * speed);
}

Vector3 VYR173Mover::RayPath(const Transform& target)
{
    const Vector3 origin = transform().position() + RayHeight;
    const Vector3 direct = Normalized(target.position() - origin);
    if (!bloqueado) {
        const auto ahead = Ray(origin, direct);
        if (!ahead || Belongs(*ahead, target) || ahead->distance >= margenColision) {
            return direct;
        }
        hit = *ahead;
        bloqueado = true;
        // Points into the obstacle, so a later ray along it tells whether the obstacle is still
        // beside the body.
        direccionBloqueo = -ahead->normal;
        // The cross product runs along the wall, and the way nearer the target is kept. A normal
        // of (0, 0, -1) gives (1, 0, 0); with the target toward (-0.6, 0, 0.8) the angle is about
        // 127 degrees, so it flips to (-1, 0, 0).
        Vector3 escape = Cross(ahead->normal, Vec3::up);
        if (Angle(escape, direct) >= RightAngle) {
            escape = -escape;
        }
        direccionEscape = escape;
        return direccionEscape;
    }
    const Physics* physics = scenes().services().Find<Physics>();
    // Unlike the short rays, this line spans the whole distance to the target.
    const auto line = physics != nullptr ? physics->Linecast(origin, target.position(), Mask()) : std::nullopt;
    if (line && Belongs(*line, target)) {
        bloqueado = false;
        return direct;
    }
    if (Ray(origin, direccionBloqueo)) {
        // The slide itself is blocked within margenColision, so it turns back the other way along
        // the wall.
        if (Ray(origin, direccionEscape)) {
            direccionEscape = -direccionEscape;
        }
        return direccionEscape;
    }
    // The obstacle is no longer alongside, but something still stands ahead, so the slide goes on.
    if (Ray(origin, direct)) {
        return direccionEscape;
    }
    bloqueado = false;
    return direct;
}

LayerMask VYR173Mover::Mask() const
{
    // Layer index 3 sets bit 8; a name with a negative index adds nothing, and an empty list gives
    // mask 0.
    LayerMask mask = 0;
    for (const std::string& name : layer) {
        if (const int index = Layers::NameToLayer(name); index >= 0) {
            mask |= 1U << static_cast<unsigned>(index);
        }
    }
    return mask;
}

std::optional<Physics::RaycastHit> VYR173Mover::Ray(const Vector3& origin, const Vector3& direction) const
{
    const Physics* physics = scenes().services().Find<Physics>();
    if (physics == nullptr) {
        return std::nullopt;
    }
    return physics->Raycast(origin, direction, margenColision, Mask());
}

} // namespace facility
