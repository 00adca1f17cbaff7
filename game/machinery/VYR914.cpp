/*
 * Keeps the intake list and refuses an item that is already in it.
 */
#include "game/machinery/VYR914.hpp"

#include <algorithm>

#include "engine/scene/FieldVisitor.hpp"

namespace facility {

const ComponentType& VYR914::StaticType()
{
    static const ComponentType type = ComponentType::Define<VYR914>("VYR914");
    return type;
}

void VYR914::VisitFields(FieldVisitor& fields) { fields.Field("gameobjects", gameobjects); }

void VYR914::AddToIntake(GameObject& item)
{
    // Entries are compared by object address, so two separate items of the same kind both get a
    // place.
    const bool listed = std::any_of(gameobjects.begin(), gameobjects.end(),
                                    [&item](const Handle<GameObject>& entry) { return entry.Get() == &item; });
    if (!listed) {
        gameobjects.emplace_back(&item);
    }
}

} // namespace facility
