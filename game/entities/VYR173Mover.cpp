#include "game/entities/VYR173Mover.hpp"

namespace facility {

const ComponentType& VYR173Mover::StaticType()
{
    static const ComponentType type = ComponentType::Define<VYR173Mover>("VYR173Mover");
    return type;
}

} // namespace facility
