/*
 * Defines the RoomOpt component type once, on first use.
 */
#include "game/facility/RoomOpt.hpp"

namespace facility {

const ComponentType& RoomOpt::StaticType()
{
    static const ComponentType type = ComponentType::Define<RoomOpt>("RoomOpt");
    return type;
}

} // namespace facility
