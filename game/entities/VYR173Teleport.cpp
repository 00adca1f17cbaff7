/*
 * Relocates the entity it sits on by a repeating timer. Check draws a number, gives up while the
 * entity may not move or is captured, then either jumps to a squad member or leaves the move to
 * ChoosePoint. ChoosePoint acts only beyond FarBehind from the player, and rebuilds waypoints and
 * selected before picking one point at random.
 */
#include "game/entities/VYR173Teleport.hpp"

#include "engine/core/Random.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/entities/NTFAI_improved.hpp"
#include "game/entities/VYR173AI.hpp"
#include "game/gameflow/RoomTemplates.hpp"

namespace facility {

namespace {

constexpr double FirstCheck = 3.0;
constexpr double CheckPeriod = 5.0;
constexpr int Draws = 50;
constexpr int OntoTheSquad = 2;

} // namespace

const ComponentType& VYR173Teleport::StaticType()
{
    // Start schedules Check by this string, so the two names must stay the same.
    static const ComponentType type =
        ComponentType::Define<VYR173Teleport>("VYR173Teleport").Method("Check", &VYR173Teleport::Check);
    return type;
}

void VYR173Teleport::VisitFields(FieldVisitor& fields)
{
    fields.Field("waypoints", waypoints);
    fields.Field("selected", selected);
    fields.Field("player", player);
}

void VYR173Teleport::Start() { InvokeRepeating("Check", FirstCheck, CheckPeriod); }

// The draw comes first, on every check, so a frozen entity still moves the shared generator on.
void VYR173Teleport::Check()
{
    const int draw = Random::Range(0, Draws);
    const VYR173AI* entity = gameObject().GetComponent<VYR173AI>();
    if (entity == nullptr || !entity->canMove || entity->captured) {
        return;
    }
    const RoomTemplates* hub = RoomTemplates::instance.Get();
    if (draw == OntoTheSquad && hub != nullptr && hub->ntf_spawned) {
        if (const NTFAI_improved* member = scenes().FindObjectOfType<NTFAI_improved>()) {
            transform().SetPosition(member->transform().position());
        }
        // Leaves even when no squad member was found, so this draw does not fall through to
        // ChoosePoint.
        return;
    }
    ChoosePoint();
}

void VYR173Teleport::ChoosePoint()
{
    if (!player) {
        player = scenes().FindWithTag("Player");
    }
    const GameObject* target = player.Get();
    if (target == nullptr) {
        return;
    }
    const Vector3 playerAt = target->transform().position();
    if (Distance(transform().position(), playerAt) <= FarBehind) {
        return;
    }
    waypoints.clear();
    selected.clear();
    for (GameObject* point : scenes().FindGameObjectsWithTag("VYR173Teleport")) {
        waypoints.emplace_back(point);
        const Vector3 pointAt = point->transform().position();
        const float away = Distance(pointAt, playerAt);
        // The point must lie beyond the player along the entity's facing. With the entity at z 0
        // facing +z and the player at z 100, a point at z 130 passes (30 away), while one at z 70
        // gives a negative dot and fails.
        if (Dot(Normalized(pointAt - playerAt), transform().forward()) > 0.0F && away > NearestPoint &&
            away < FarthestPoint) {
            selected.emplace_back(point);
        }
    }
    // The random index below needs at least one candidate; otherwise the entity stays put.
    if (selected.empty()) {
        return;
    }
    const GameObject* chosen =
        selected[static_cast<std::size_t>(Random::Range(0, static_cast<int>(selected.size())))].Get();
    transform().SetPosition(chosen->transform().position());
}

} // namespace facility
