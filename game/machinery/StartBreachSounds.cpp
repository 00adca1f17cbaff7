#include "game/machinery/StartBreachSounds.hpp"

namespace facility {

const ComponentType& StartBreachSounds::StaticType()
{
    static const ComponentType type = ComponentType::Define<StartBreachSounds>("StartBreachSounds");
    return type;
}

} // namespace facility
