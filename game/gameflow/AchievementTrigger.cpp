/*
 * Passes the configured achievement id to the Achievements service when a collider tagged "Player"
 * enters. It remembers no earlier entries; telling a first grant from a repeat is left to the
 * service.
 */
#include "game/gameflow/AchievementTrigger.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/services/physics/Collider.hpp"
#include "game/gameflow/Achievements.hpp"

namespace facility {

const ComponentType& AchievementTrigger::StaticType()
{
    static const ComponentType type = ComponentType::Define<AchievementTrigger>("AchievementTrigger");
    return type;
}

void AchievementTrigger::VisitFields(FieldVisitor& fields) { fields.Field("Achievement", Achievement); }

void AchievementTrigger::OnTriggerEnter(Collider& other)
{
    // Fetched on each entry; without a service the entry does nothing.
    Achievements* service = Achievements::instance.Get();
    if (service != nullptr && other.CompareTag("Player")) {
        service->GetAchievement(Achievement);
    }
}

} // namespace facility
