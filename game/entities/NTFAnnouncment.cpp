#include "game/entities/NTFAnnouncment.hpp"

namespace facility {

const ComponentType& NTFAnnouncment::StaticType()
{
    static const ComponentType type = ComponentType::Define<NTFAnnouncment>("NTFAnnouncment");
    return type;
}

} // namespace facility
