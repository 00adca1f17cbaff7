#include "game/events/room2servers.hpp"

namespace facility {

const ComponentType& room2servers::StaticType()
{
    static const ComponentType type =
        ComponentType::Define<room2servers>("room2servers").Method("UseLever", &room2servers::UseLever);
    return type;
}

void room2servers::UseLever() {}

} // namespace facility
