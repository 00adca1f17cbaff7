#include "game/player/WornItems.hpp"

#include "engine/scene/SceneManager.hpp"
#include "game/interfaces/WornEquipment.hpp"

namespace facility {

WornItems WornItems::Read(const SceneManager& scenes)
{
    const WornEquipment* items = scenes.FindObjectOfType<WornEquipment>();
    if (items == nullptr) {
        return {};
    }
    return {.s1 = items->s1(),
            .using427 = items->using427(),
            .timer427 = items->timer427(),
            .wearingVest = items->wearingVest()};
}

} // namespace facility
