/*
 * Copies the equipment's state at the moment of the call, so a caller has to read again to see a
 * change.
 */
#include "game/player/WornItems.hpp"

#include "engine/scene/SceneManager.hpp"
#include "game/interfaces/WornEquipment.hpp"

namespace facility {

WornItems WornItems::Read(const SceneManager& scenes)
{
    const WornEquipment* items = scenes.FindObjectOfType<WornEquipment>();
    // The empty braces keep the member defaults, so the vest code is 1, not 0.
    if (items == nullptr) {
        return {};
    }
    return {.s1 = items->wornCode(),
            .using427 = items->amuletInUse(),
            .timer427 = items->amuletTime(),
            .wearingVest = items->armour()};
}

} // namespace facility
