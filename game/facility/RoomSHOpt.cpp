/*
 * Switches rooms on and off around the player through trigger volumes. Setup has to come first:
 * FindRoom stores the owning room, and FindNeighbours reads that to fill the four neighbour slots.
 * Entering the volume starts a repeating refresh, and leaving stops it. The list of rooms left on
 * lives in the hub's nearCSOpt rather than in the volume, so once the player crosses over, the
 * next volume's refresh can switch off what the previous one kept.
 */
#include "game/facility/RoomSHOpt.hpp"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/physics/CharacterController.hpp"
#include "game/facility/MapGrid.hpp"
#include "game/facility/RoomCullingMap.hpp"
#include "game/facility/Rooms.hpp"
#include "game/gameflow/RoomTemplates.hpp"

namespace facility {

namespace {

constexpr std::string_view PlayerTag = "Player";
// A room that is looked for this many levels above its volume at most: the volume, its parent, grandparent and
// great-grandparent.
constexpr int RoomSearchDepth = 4;
// Only one refresh runs at a time: switching rooms on and off must not start another one half way through.
bool refreshRunning = false;

enum Neighbour : std::size_t { West = 0, East = 1, South = 2, North = 3 };

} // namespace

const ComponentType& RoomSHOpt::StaticType()
{
    static const ComponentType type = ComponentType::Define<RoomSHOpt>("RoomSHOpt")
                                          .Method("waitforgeneration", &RoomSHOpt::waitforgeneration)
                                          .Method("updRooms", &RoomSHOpt::updRooms);
    return type;
}

void RoomSHOpt::VisitFields(FieldVisitor& fields)
{
    fields.Field("nearRooms", nearRooms);
    fields.Field("originalObject", originalObject);
    fields.Field("isHere", isHere);
    fields.Field("player", player);
}

// A coordinate of 2.9 cells gives 2, and one of -0.5 cells gives 0.
int RoomSHOpt::CullingCell(float coordinate) { return static_cast<int>(coordinate / CellSize); }

void RoomSHOpt::waitforgeneration()
{
    RoomCullingMap map(scenes());
    waitforgeneration(map);
}

void RoomSHOpt::waitforgeneration(RoomCullingMap& map)
{
    FindRoom();
    FindNeighbours(map);
    GameObject* room = originalObject.Get();
    // A player who has already entered keeps the room as it is; the repeating refresh has taken
    // over.
    if (isHere || room == nullptr) {
        return;
    }
    // When the box or the controller is missing there is no answer, and the room's active state
    // stays untouched.
    if (const std::optional<bool> holds = Holds(map.Player())) {
        room->SetActive(*holds);
    }
}

void RoomSHOpt::FindRoom()
{
    Transform* at = &transform();
    for (int level = 0; level < RoomSearchDepth && at != nullptr; ++level, at = at->parent()) {
        // The nearest object with Rooms wins, so a placeholder higher up that also carries Rooms
        // is not taken for the room.
        if (at->gameObject().GetComponent<Rooms>() != nullptr) {
            originalObject = Handle<GameObject>(&at->gameObject());
            return;
        }
    }
}

void RoomSHOpt::FindNeighbours(RoomCullingMap& map)
{
    const GameObject* room = originalObject.Get();
    if (room == nullptr) {
        return;
    }
    const Vector3 own = room->transform().position();
    const int x = CullingCell(own.x);
    const int z = CullingCell(own.z);
    const std::pair<Neighbour, std::pair<int, int>> cells[] = {
        {West, {x - 1, z}}, {East, {x + 1, z}}, {South, {x, z - 1}}, {North, {x, z + 1}}};
    for (const auto& [side, cell] : cells) {
        // A cell without a room leaves its slot as it was, so the later loops must cope with empty
        // handles.
        if (GameObject* neighbour = map.RoomAt(cell.first, cell.second)) {
            nearRooms.at(side) = Handle<GameObject>(neighbour);
        }
    }
}

void RoomSHOpt::OnTriggerEnter(Collider& other)
{
    if (!other.CompareTag(PlayerTag)) {
        return;
    }
    player = Handle<GameObject>(&other.gameObject());
    isHere = true;
    // Cancelling before scheduling keeps a second entry without an exit from stacking two
    // repeating calls.
    CancelInvoke("updRooms");
    InvokeRepeating("updRooms", FirstRefreshDelay, RefreshPeriod);
}

void RoomSHOpt::OnTriggerExit(Collider& other)
{
    if (!other.CompareTag(PlayerTag)) {
        return;
    }
    isHere = false;
    CancelInvoke("updRooms");
}

void RoomSHOpt::updRooms()
{
    if (!isHere || refreshRunning) {
        return;
    }
    // Both a clear "outside" and a missing player, box or controller end the refresh here. This
    // catches a player who is gone without OnTriggerExit having run.
    if (Holds(player.Get()) != std::optional<bool>(true)) {
        isHere = false;
        CancelInvoke("updRooms");
        return;
    }
    RoomTemplates* hub = RoomTemplates::instance.Get();
    if (hub == nullptr) {
        // Logged once per volume; the repeating call goes on, so refreshes start as soon as a hub
        // exists.
        if (!reportedNoHub) {
            reportedNoHub = true;
            Log::Error("Cant Find: RoomTemplates");
        }
        return;
    }
    refreshRunning = true;
    Refresh(hub->nearCSOpt);
    refreshRunning = false;
}

void RoomSHOpt::Refresh(std::vector<Handle<GameObject>>& kept)
{
    // Has to run before the list is cleared, since the list is what tells which rooms the last
    // refresh left on.
    for (const Handle<GameObject>& entry : kept) {
        GameObject* room = entry.Get();
        if (room != nullptr && room != originalObject.Get() && !IsNear(room) && room->activeSelf()) {
            room->SetActive(false);
        }
    }
    kept.clear();
    for (const Handle<GameObject>& entry : nearRooms) {
        if (GameObject* room = entry.Get(); room != nullptr && !room->activeSelf()) {
            room->SetActive(true);
        }
    }
    kept.insert(kept.end(), nearRooms.begin(), nearRooms.end());
    // The own room is recorded but not switched on here. Being listed lets a later refresh from
    // another volume switch it off.
    kept.push_back(originalObject);
}

bool RoomSHOpt::IsNear(const GameObject* room) const
{
    // Callers pass a room that is not null, so empty slots never match.
    return std::any_of(nearRooms.begin(), nearRooms.end(),
                       [room](const Handle<GameObject>& near) { return near.Get() == room; });
}

std::optional<bool> RoomSHOpt::Holds(const GameObject* body) const
{
    const BoxCollider* box = GetComponent<BoxCollider>();
    const CharacterController* controller = body != nullptr ? body->GetComponent<CharacterController>() : nullptr;
    if (box == nullptr || controller == nullptr) {
        return std::nullopt;
    }
    return box->bounds().Intersects(controller->bounds());
}

} // namespace facility
