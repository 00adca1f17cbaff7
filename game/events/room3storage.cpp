#include "game/events/room3storage.hpp"

namespace facility {

const ComponentType& room3storage::StaticType()
{
    static const ComponentType type =
        ComponentType::Define<room3storage>("room3storage").Method("OpenDoor", &room3storage::OpenDoor);
    return type;
}

void room3storage::OpenDoor() {}

} // namespace facility
