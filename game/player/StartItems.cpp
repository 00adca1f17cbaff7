/*
 * Destroys the object it sits on when `Delete` is called; it keeps no state of its own.
 */
#include "game/player/StartItems.hpp"

#include "engine/scene/SceneManager.hpp"

namespace facility {

const ComponentType& StartItems::StaticType()
{
    static const ComponentType type = ComponentType::Define<StartItems>("StartItems");
    return type;
}

void StartItems::Delete() { scenes().Destroy(gameObject()); }

} // namespace facility
