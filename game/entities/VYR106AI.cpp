/*
 * Keeps the state of the hunt and offers one way back to waiting, `stop`, which resets the flags,
 * silences the entity and moves it away. The player body arrives through TakePlayerBody.
 */
#include "game/entities/VYR106AI.hpp"

#include "engine/core/Random.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/nav/NavMeshAgent.hpp"

namespace facility {

namespace {

constexpr int MinWait = 720;
constexpr int MaxWait = 900;
constexpr float Parked = -9999.0F;

} // namespace

const ComponentType& VYR106AI::StaticType()
{
    static const ComponentType type = ComponentType::Define<VYR106AI>("VYR106AI").Method("stop", &VYR106AI::stop);
    return type;
}

void VYR106AI::VisitFields(FieldVisitor& fields)
{
    fields.Field("captured", captured);
    fields.Field("gotoplayer", gotoplayer);
    fields.Field("timing", timing);
    fields.Field("towalk", towalk);
    fields.Field("waitTime", waitTime);
    fields.Field("speed", speed);
    fields.Field("aud", aud);
    fields.Field("Player", Player);
}

// `captured` is left alone, so a contained entity stays contained.
void VYR106AI::stop()
{
    gotoplayer = false;
    timing = false;
    if (AudioSource* sound = aud.Get()) {
        sound->Stop();
    }
    waitTime = Random::Range(MinWait, MaxWait);
    // One value fills all three axes, giving (-9999, -9999, -9999).
    transform().SetPosition(Vector3(Parked));
    // Switched off so that the agent does not go on steering the parked object.
    if (NavMeshAgent* navigation = gameObject().GetComponent<NavMeshAgent>()) {
        navigation->SetEnabled(false);
    }
}

void VYR106AI::TakePlayerBody(GameObject* body) { Player = body; }

} // namespace facility
