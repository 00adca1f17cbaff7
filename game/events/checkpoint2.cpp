#include "game/events/checkpoint2.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/events/Events.hpp"
#include "game/events/room035.hpp"
#include "game/facility/Rooms.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/interfaces/SquadArrival.hpp"
#include "game/machinery/DoorNeighbours.hpp"

namespace facility {

const ComponentType& checkpoint2::StaticType()
{
    static const ComponentType type = ComponentType::Define<checkpoint2>("checkpoint2");
    return type;
}

void checkpoint2::OnTriggerEnter(Collider& /*other*/)
{
    CallTheSquad();
    WakeTheOffices();
}

// The flag is set before the arrival, since the announcements it starts only run once the squad has come; until a
// squad in the scene answers, the flag stays clear so that it still can.
void checkpoint2::CallTheSquad()
{
    RoomTemplates* hub = RoomTemplates::instance.Get();
    if (hub == nullptr || hub->ntf_spawned) {
        return;
    }
    SquadArrival* squad = scenes().FindObjectOfType<SquadArrival>(true);
    if (squad == nullptr) {
        return;
    }
    hub->ntf_spawned = true;
    squad->SquadArrives();
}

void checkpoint2::WakeTheOffices()
{
    const GameObject* root = DoorNeighbours::MapRoot(scenes());
    if (root == nullptr) {
        return;
    }
    const room035* cell = root->GetComponentInChildren<room035>(true);
    const LevelObject* cellRoom = cell != nullptr ? cell->gameObject().GetComponentInParent<LevelObject>() : nullptr;
    if (cellRoom == nullptr || cellRoom->EventState < VYR035Escaped) {
        return;
    }
    for (const Rooms* room : root->GetComponentsInChildren<Rooms>(true)) {
        if (!room->CompareTag("room2offices")) {
            continue;
        }
        if (const Events* trigger = room->GetComponent<Events>()) {
            if (GameObject* event = trigger->Event.Get()) {
                event->SetActive(true);
            }
        }
    }
}

} // namespace facility
