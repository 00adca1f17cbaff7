#include "game/events/room2sl.hpp"

namespace facility {

const ComponentType& room2sl::StaticType()
{
    static const ComponentType type = ComponentType::Define<room2sl>("room2sl").Method("UseLever", &room2sl::UseLever);
    return type;
}

void room2sl::UseLever() {}

} // namespace facility
