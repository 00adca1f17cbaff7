#include "game/entities/NTFWayPoint.hpp"

namespace facility {

const ComponentType& NTFWayPoint::StaticType()
{
    static const ComponentType type = ComponentType::Define<NTFWayPoint>("NTFWayPoint");
    return type;
}

} // namespace facility
