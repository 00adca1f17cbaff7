#include "game/facility/FacilityComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "game/entities/NTFWayPoint.hpp"
#include "game/facility/ForestGenerator.hpp"
#include "game/facility/MTGenerator.hpp"
#include "game/facility/MapGenerator.hpp"
#include "game/facility/RoomSHOpt.hpp"
#include "game/facility/Rooms.hpp"
#include "game/facility/ZoneAmbient.hpp"
#include "game/facility/ZoneChanged.hpp"
#include "game/facility/ZoneRoom.hpp"
#include "game/machinery/AmbienceRoom.hpp"

namespace facility {

Status RegisterFacilityComponents(ComponentRegistry& registry)
{
    for (const ComponentType* type :
         {&Rooms::StaticType(), &MapGenerator::StaticType(), &AmbienceRoom::StaticType(), &NTFWayPoint::StaticType(),
          &MTGenerator::StaticType(), &ForestGenerator::StaticType(), &RoomSHOpt::StaticType(),
          &ZoneChanged::StaticType(), &ZoneAmbient::StaticType(), &ZoneRoom::StaticType()}) {
        if (Status added = registry.Add(*type); !added) {
            return added;
        }
    }
    return Status::Ok();
}

} // namespace facility
