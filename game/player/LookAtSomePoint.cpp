/*
 * Eases rotations a little each frame, either tilting its own node to a fixed angle or turning the
 * player's body toward a target while its own node levels out. A null target leaves both as they
 * are.
 */
#include "game/player/LookAtSomePoint.hpp"

#include "engine/core/Time.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/Transform.hpp"

namespace facility {

const ComponentType& LookAtSomePoint::StaticType()
{
    static const ComponentType type = ComponentType::Define<LookAtSomePoint>("LookAtSomePoint");
    return type;
}

void LookAtSomePoint::VisitFields(FieldVisitor& fields)
{
    fields.Field("worldSpace", worldSpace);
    fields.Field("offset", offset);
    fields.Field("toLook", toLook);
    fields.Field("speed", speed);
    fields.Field("player", player);
    fields.Field("test", test);
}

// Replaces any offset loaded through VisitFields, so the gaze aims one unit below the target.
void LookAtSomePoint::Start() { offset = Vec3::down; }

void LookAtSomePoint::Update()
{
    // At speed 5 and a 0.02 s frame this is 0.1, a tenth of the remaining turn.
    const float turn = speed * time().deltaTime();
    if (test) {
        transform().SetLocalRotation(Slerp(transform().localRotation(), Euler(offset), turn));
        return;
    }
    const Transform* target = toLook.Get();
    if (target == nullptr) {
        return;
    }
    worldSpace = target->position() + offset;
    if (Transform* body = player.Get()) {
        const Quaternion towardPoint = LookRotation(worldSpace - body->position());
        body->SetLocalRotation(Slerp(body->localRotation(), towardPoint, turn));
    }
    transform().SetLocalRotation(Slerp(transform().localRotation(), IdentityRotation(), turn));
}

} // namespace facility
