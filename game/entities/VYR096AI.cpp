/*
 * Holds the entity's two state flags and its component handles, exposes them to field visitors,
 * and lets ChangeState raise the flags.
 */
#include "game/entities/VYR096AI.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/services/anim/Animation.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/nav/NavMeshAgent.hpp"

namespace facility {

const ComponentType& VYR096AI::StaticType()
{
    static const ComponentType type = ComponentType::Define<VYR096AI>("VYR096AI");
    return type;
}

void VYR096AI::VisitFields(FieldVisitor& fields)
{
    fields.Field("angeredBool", angeredBool);
    fields.Field("runBool", runBool);
    fields.Field("main", main);
    fields.Field("chaseSource", chaseSource);
    fields.Field("music", music);
    fields.Field("idle", idle);
    fields.Field("animation", animation);
    fields.Field("agent", agent);
}

void VYR096AI::ChangeState(bool angered, bool run)
{
    // Running takes precedence: with both arguments true only `runBool` is set. Neither flag is
    // lowered here, so false arguments do not calm it.
    if (run) {
        runBool = true;
    } else if (angered) {
        angeredBool = true;
    }
}

} // namespace facility
