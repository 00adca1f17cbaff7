/*
 * Builds the marker's component type once, on the first call.
 */
#include "game/facility/RoomSpawner.hpp"

namespace facility {

const ComponentType& RoomSpawner::StaticType()
{
    static const ComponentType type = ComponentType::Define<RoomSpawner>("RoomSpawner");
    return type;
}

} // namespace facility
