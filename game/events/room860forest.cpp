/*
 * Places an existing monster object at one of two named spawn points, chosen by distance from the
 * player, and then activates it. The objects are looked up afresh on each call, and nothing is
 * moved unless all of them are found.
 */
#include "game/events/room860forest.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/nav/NavMeshAgent.hpp"

namespace facility {

const ComponentType& room860forest::StaticType()
{
    static const ComponentType type =
        ComponentType::Define<room860forest>("room860forest").Method("spawnMonster", &room860forest::spawnMonster);
    return type;
}

void room860forest::VisitFields(FieldVisitor& fields) { fields.Field("forestMonster", forestMonster); }

void room860forest::spawnMonster()
{
    const GameObject* first = scenes().Find("VYR860SpawnPoint1");
    const GameObject* second = scenes().Find("VYR860SpawnPoint2");
    const GameObject* player = scenes().FindWithTag("Player");
    GameObject* monster = forestMonster.Get();
    if (first == nullptr || second == nullptr || player == nullptr || monster == nullptr) {
        Log::Warning("room860forest: the forest monster has no spawn point, player or body; it stays away");
        return;
    }
    const Vector3 from = player->transform().position();
    const float toFirst = glm::distance(from, first->transform().position());
    const float toSecond = glm::distance(from, second->transform().position());
    // The comparison is strict, so equal distances pick the first point. With 12 to the first and
    // 30 to the second, the second is taken.
    const Vector3 spawn = (toSecond > toFirst ? second : first)->transform().position();
    monster->transform().SetPosition(spawn);
    monster->SetActive(true);
    // The agent is restarted after the transform has moved and then warped to the same spot, so
    // that both hold one position.
    if (NavMeshAgent* agent = monster->GetComponent<NavMeshAgent>()) {
        agent->SetEnabled(false);
        agent->SetEnabled(true);
        agent->Warp(spawn);
    }
}

} // namespace facility
