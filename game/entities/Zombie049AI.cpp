/*
 * Keeps one flag that Kill raises and nothing here lowers, so a repeated Kill changes nothing;
 * Kill is also registered by name.
 */
#include "game/entities/Zombie049AI.hpp"

#include "engine/scene/FieldVisitor.hpp"

namespace facility {

const ComponentType& Zombie049AI::StaticType()
{
    static const ComponentType type =
        ComponentType::Define<Zombie049AI>("Zombie049AI").Method("Kill", &Zombie049AI::Kill);
    return type;
}

void Zombie049AI::VisitFields(FieldVisitor& fields) { fields.Field("dead", dead); }

void Zombie049AI::Kill() { dead = true; }

} // namespace facility
