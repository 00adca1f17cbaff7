/*
 * Fills one layout cell with a room when the cell starts. Start finds the hub by tag, Pick turns
 * the four door flags into a kind and an angle, and PickSprite fetches a template and instantiates
 * it as a child of the cell. The cells share the hub's state: the start room flag, the checkpoint
 * slots and the room lists are used up as cells take from them, so the order in which cells start
 * affects what later ones receive. A failed lookup leaves the cell empty.
 */
#include "game/facility/MapSpriteSelector.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/gameflow/RoomTemplates.hpp"

namespace facility {

namespace {

constexpr std::string_view HubTag = "Rooms";
// Yaw and roll are the same for all rooms placed here; the angle from Pick goes into the first
// Euler angle instead.
constexpr float RoomYaw = 270.0F;
constexpr float RoomRoll = 90.0F;

} // namespace

const ComponentType& MapSpriteSelector::StaticType()
{
    static const ComponentType type = ComponentType::Define<MapSpriteSelector>("MapSpriteSelector");
    return type;
}

void MapSpriteSelector::VisitFields(FieldVisitor& fields)
{
    fields.Field("up", up);
    fields.Field("down", down);
    fields.Field("left", left);
    fields.Field("right", right);
    fields.Field("temp", temp);
    fields.Field("zone", zone);
    fields.Field("needspawn", needspawn);
    fields.Field("checkZone", checkZone);
    fields.Field("type", type);
    fields.Field("room_get", room_get);
}

void MapSpriteSelector::Start()
{
    const GameObject* hubObject = scenes().FindWithTag(HubTag);
    // Replaces whatever the field held before, so a hub has to carry the tag even if temp was
    // already set.
    temp = hubObject != nullptr ? hubObject->GetComponent<RoomTemplates>() : nullptr;
    if (!temp) {
        Log::Error("MapSpriteSelector: no hub tagged \"Rooms\"; the cell stays empty");
        return;
    }
    PickSprite();
}

// Counts the open sides, then finds the angle from which sides they are. For a three-way the
// closed side decides: left 0, down 90, right 180, up 270. Corners run up-right 0, up-left 90,
// down-left 180, down-right 270.
MapSpriteSelector::KindAndAngle MapSpriteSelector::Pick() const
{
    const int doors = (up ? 1 : 0) + (down ? 1 : 0) + (left ? 1 : 0) + (right ? 1 : 0);
    switch (doors) {
    case 4:
        return {FourWay, 0.0F};
    case 3:
        if (!left) {
            return {ThreeWay, 0.0F};
        }
        if (!down) {
            return {ThreeWay, 90.0F};
        }
        return !right ? KindAndAngle{ThreeWay, 180.0F} : KindAndAngle{ThreeWay, 270.0F};
    case 2:
        if (left && right) {
            return {Straight, 0.0F};
        }
        if (up && down) {
            return {Straight, 90.0F};
        }
        if (up) {
            return right ? KindAndAngle{Corner, 0.0F} : KindAndAngle{Corner, 90.0F};
        }
        return left ? KindAndAngle{Corner, 180.0F} : KindAndAngle{Corner, 270.0F};
    case 1:
        if (right) {
            return {DeadEnd, 0.0F};
        }
        if (up) {
            return {DeadEnd, 90.0F};
        }
        return left ? KindAndAngle{DeadEnd, 180.0F} : KindAndAngle{DeadEnd, 270.0F};
    default:
        // Reached with no open side; the cell gets a dead end facing as if its left side were
        // open.
        return {DeadEnd, 180.0F};
    }
}

void MapSpriteSelector::PickSprite()
{
    RoomTemplates* hub = temp.Get();
    if (hub == nullptr) {
        return;
    }
    const KindAndAngle pick = Pick();
    bool switchOn = false;
    GameObject* room = pick.kind == DeadEnd ? DeadEndRoom(*hub, switchOn) : GetRoom(pick.kind);
    if (room == nullptr) {
        return;
    }
    GameObject& copy =
        scenes().Instantiate(*room, transform().position(), Euler(pick.angle, RoomYaw, RoomRoll), transform());
    // Start and checkpoint rooms are switched on explicitly; rooms from the lists keep the active
    // state of their copy.
    if (switchOn) {
        copy.SetActive(true);
    }
}

GameObject* MapSpriteSelector::DeadEndRoom(RoomTemplates& hub, bool& switchOn)
{
    // Set up front for the start and checkpoint returns, and reset below when the choice falls
    // through to the list.
    switchOn = true;
    if (!hub.sp && needspawn) {
        if (GameObject* start = TemplateNamed(hub.spawn)) {
            // Marked only once the template is found, so after a failed lookup another cell can
            // still try for the start room.
            hub.sp = true;
            return start;
        }
    }
    // A slot counts when it exists and still has a name; TakeCheckpoint resets it, so a checkpoint
    // is handed out once.
    const auto holds = [&hub](std::size_t slot) {
        return slot < hub.checkpoints.size() && !hub.checkpoints[slot].name.empty();
    };
    if (checkZone == 0 && holds(0)) {
        return TakeCheckpoint(hub, 0);
    }
    // Zone 1 has two slots, taken in turn: the first such dead end gets slot 1, the next slot 2,
    // and later ones a list room.
    if (checkZone == 1 && holds(1)) {
        return TakeCheckpoint(hub, 1);
    }
    if (checkZone == 1 && holds(2)) {
        return TakeCheckpoint(hub, 2);
    }
    if (checkZone == 2 && holds(3)) {
        return TakeCheckpoint(hub, 3);
    }
    switchOn = false;
    return GetRoom(DeadEnd);
}

GameObject* MapSpriteSelector::TakeCheckpoint(RoomTemplates& hub, std::size_t slot) const
{
    // Looked up before the slot is reset, because the reset wipes the name. The slot is used up
    // even when the lookup gives null.
    GameObject* room = TemplateNamed(hub.checkpoints[slot]);
    hub.checkpoints[slot] = {};
    return room;
}

// Entries marked oneRoom go first, drawn with equal odds and removed from the hub's list. Only
// when none are left does the weighted draw begin, so a list's unique rooms are used up by the
// first cells that ask for it.
GameObject* MapSpriteSelector::GetRoom(int kind)
{
    RoomTemplates* hub = temp.Get();
    std::vector<RoomPrefab>* list = hub != nullptr ? hub->RoomList(zone, kind) : nullptr;
    const std::string which = "kind " + std::to_string(kind) + " in zone " + std::to_string(zone);
    if (list == nullptr || list->empty()) {
        Log::Warning("MapSpriteSelector: no room list of " + which + "; the cell stays empty");
        return nullptr;
    }
    std::vector<std::size_t> unique;
    for (std::size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i].oneRoom) {
            unique.push_back(i);
        }
    }
    if (!unique.empty()) {
        const std::size_t chosen = unique[static_cast<std::size_t>(Random::Range(0, static_cast<int>(unique.size())))];
        // Copied, since the erase on the next line would invalidate a reference into the list.
        const TemplateRef room = (*list)[chosen].room;
        list->erase(list->begin() + static_cast<std::ptrdiff_t>(chosen));
        return TemplateNamed(room);
    }
    int total = 0;
    for (const RoomPrefab& entry : *list) {
        total += entry.chance;
    }
    if (total <= 0) {
        Log::Warning("MapSpriteSelector: the weights of " + which + " sum to " + std::to_string(total) +
                     "; the cell stays empty");
        return nullptr;
    }
    const int draw = Random::Range(0, total);
    int sum = 0;
    for (const RoomPrefab& entry : *list) {
        // Each entry owns a stretch of the draw as long as its chance. With chances 5, 3 and 2 the
        // total is 10: draws 0 to 4 take the first, 5 to 7 the second, 8 and 9 the third. A chance
        // of 0 owns nothing and is never picked.
        if (sum <= draw && draw < sum + entry.chance) {
            return TemplateNamed(entry.room);
        }
        sum += entry.chance;
    }
    return nullptr;
}

// Logs a missing name and returns null; callers then leave the cell empty, except for the start
// room, where the search moves on to the checkpoints.
GameObject* MapSpriteSelector::TemplateNamed(const TemplateRef& room) const
{
    GameObject* found = scenes().FindTemplate(room.name);
    if (found == nullptr) {
        Log::Error("MapSpriteSelector: no room template \"" + room.name + "\"");
    }
    return found;
}

} // namespace facility
