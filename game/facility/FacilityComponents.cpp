/*
 * Lists the component types of the level build in one table and adds them to the registry in that
 * order, stopping at the first one refused. A new component of this group needs its include above
 * and a row in the table.
 */
#include "game/facility/FacilityComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "game/facility/DoorSpawner.hpp"
#include "game/facility/EditorRoomButton.hpp"
#include "game/facility/ForestGenerator.hpp"
#include "game/facility/LevelGeneration.hpp"
#include "game/facility/LoadZQMap2.hpp"
#include "game/facility/ME_Grid.hpp"
#include "game/facility/ME_Interface.hpp"
#include "game/facility/MTGenerator.hpp"
#include "game/facility/MapGenerator.hpp"
#include "game/facility/MapSpriteSelector.hpp"
#include "game/facility/RoomLoader.hpp"
#include "game/facility/RoomOpt.hpp"
#include "game/facility/RoomSHOpt.hpp"
#include "game/facility/RoomSpawner.hpp"
#include "game/facility/RoomSpawner2.hpp"
#include "game/facility/RoomTemplate.hpp"
#include "game/facility/Rooms.hpp"
#include "game/facility/RoomsManager.hpp"
#include "game/facility/SaveObject.hpp"
#include "game/facility/ZoneAmbient.hpp"
#include "game/facility/ZoneChanged.hpp"
#include "game/facility/ZoneRoom.hpp"

namespace facility {

Status RegisterFacilityComponents(ComponentRegistry& registry)
{
    // Pointers are used because C++ has no arrays of references. Each StaticType call hands out a
    // reference to its type, so no descriptor is copied here.
    const ComponentType* types[] = {
        &Rooms::StaticType(),
        &MapGenerator::StaticType(),
        &DoorSpawner::StaticType(),
        &MTGenerator::StaticType(),
        &ForestGenerator::StaticType(),
        &RoomSHOpt::StaticType(),
        &ZoneChanged::StaticType(),
        &ZoneAmbient::StaticType(),
        &ZoneRoom::StaticType(),
        &LoadZQMap2::StaticType(),
        &LevelGeneration::StaticType(),
        &MapSpriteSelector::StaticType(),
        &RoomSpawner2::StaticType(),
        &RoomSpawner::StaticType(),
        &RoomOpt::StaticType(),
        &RoomsManager::StaticType(),
        &ME_Grid::StaticType(),
        &ME_Interface::StaticType(),
        &EditorRoomButton::StaticType(),
        &RoomTemplate::StaticType(),
        &SaveObject::StaticType(),
        &RoomLoader::StaticType(),
    };
    for (const ComponentType* type : types) {
        // The first failure is returned to the caller as it came. Types added before it are not
        // taken out again, so a failed call can leave the registry partly filled.
        if (Status added = registry.Add(*type); !added) {
            return added;
        }
    }
    return Status::Ok();
}

} // namespace facility
