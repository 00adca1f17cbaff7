/*
 * Walks the root objects of the templates scene and collects a list of problems rather than
 * stopping at the first. Each root with a named Rooms goes through a RoomCheck, which appends what
 * it finds to the shared list, and is also reduced to a RoomCandidate. Only when all candidates
 * are gathered can the two checks over the whole set run: CheckCoverage for zones and shapes,
 * CheckAskedNames for the names the generator needs. An empty result means that no check found
 * anything.
 */
#include "game/facility/RoomContract.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/scene/SceneManager.hpp"
#include "game/entities/NTFWayPoint.hpp"
#include "game/facility/ForcedRoomTable.hpp"
#include "game/facility/MapGrid.hpp"
#include "game/facility/RoomPicker.hpp"
#include "game/facility/RoomShells.hpp"
#include "game/facility/RoomVolumes.hpp"
#include "game/facility/Rooms.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "game/machinery/AmbienceRoom.hpp"

namespace facility {

namespace {

// A door point and its twin in the next room must lie this close for the door spawner to pair them.
constexpr float DoorwayTolerance = 1.0F;
// The entry volume's box, 0.95 of it, must stay inside its 20.5 cell.
constexpr float LargestVolume = 21.5F;
// Counted in parent steps from the volume's object up to the room's root: 3 steps still pass, 4
// are reported.
constexpr int DeepestVolume = 3;

// Checks one template on its own. It holds references to the root, its Rooms and the caller's
// problem list, so all three must outlive it; CheckRoomTemplates therefore makes one as a
// temporary and runs it at once.
class RoomCheck {
public:
    RoomCheck(const GameObject& root, const Rooms& rooms, std::vector<ContentProblem>& found)
        : room(root), component(rooms), problems(found)
    {}

    // The checks don't depend on each other's outcome, so a template with several mistakes gets
    // them all reported in one run.
    void Run()
    {
        CheckIdentity();
        CheckLevelObject();
        if (room.transform().Find("Mesh") == nullptr) {
            Problem("", "", "has no child object named \"Mesh\"");
        }
        CheckEntryVolume();
        // The shape decides which sides have a doorway, so a wrong Shape also shows up here as
        // door points or walkable patches missing at sides the room was not built to open.
        for (const Vector3& direction : DoorwayDirections(component.Shape)) {
            const Vector3 edge = direction * DoorwayDistance;
            if (!HasTaggedNear({"Door1Spawn", "Door2Spawn"}, edge)) {
                Problem("", "",
                        "has no door point tagged \"Door1Spawn\" or \"Door2Spawn\" at its doorway " + Text(edge));
            }
            if (!HasTaggedNear({"NAVWalkableTag"}, edge)) {
                Problem("", "", "has no walkable patch tagged \"NAVWalkableTag\" in its doorway " + Text(edge));
            }
        }
        if (room.GetComponentsInChildren<NTFWayPoint>(true).size() < 2) {
            Problem("", "", "needs at least 2 NTFWayPoint markers");
        }
        if (!HasTagged("VYR173Teleport")) {
            Problem("", "", "needs a point tagged \"VYR173Teleport\"");
        }
    }

private:
    void CheckIdentity()
    {
        if (room.tag() != component.roomName) {
            Problem("", "Rooms.roomName",
                    "the root's tag \"" + room.tag() + "\" must be the room name \"" + component.roomName + "\"");
        }
        if (component.zone.size() != 4) {
            Problem("", "Rooms.zone", "must hold exactly 4 zone numbers");
        }
        // 0 marks an unused entry and passes. A list such as {1, 3, 0, 0} is fine, while a 4 or a
        // -1 is reported once for each time it occurs.
        for (const int zone : component.zone) {
            if (zone < 0 || zone > ZONEAMOUNT) {
                Problem("", "Rooms.zone", "zone " + std::to_string(zone) + " is none of 0 to 3");
            }
        }
        if (component.Shape < ROOM1 || component.Shape > ROOM4) {
            Problem("", "Rooms.Shape", "shape " + std::to_string(component.Shape) + " is none of 1 to 5");
        }
    }

    void CheckLevelObject()
    {
        const auto* level = room.GetComponent<LevelObject>();
        if (level == nullptr) {
            // The null test has to come first, since the other branch reads through the pointer.
            Problem("", "", "has no LevelObject beside its Rooms");
        } else if (!level->room) {
            Problem("", "LevelObject.room", "must be on for a room");
        }
    }

    void CheckEntryVolume()
    {
        const auto* volume = room.GetComponentInChildren<AmbienceRoom>();
        // Nothing below can be measured without a volume, and the walk up its parents would start
        // from a null pointer.
        if (volume == nullptr) {
            Problem("", "", "has no AmbienceRoom entry volume");
            return;
        }
        int depth = 0;
        // Climbs from the volume to the room's root. The search began at the root, so the walk is
        // bound to meet it: a volume on the root itself gives 0, one on a child's child gives 2.
        for (const Transform* at = &volume->transform(); at != &room.transform(); at = at->parent()) {
            ++depth;
        }
        if (depth > DeepestVolume) {
            Problem(volume->name(), "AmbienceRoom", "lies more than 3 levels below the room");
        }
        // Only the width and length count, not the height. A box of exactly 21.5 is refused: just
        // below it, 0.95 of the box is at most 20.425, which still fits in 20.5. Without bounds
        // there is no size to judge.
        if (const std::optional<Bounds> box = EntryVolumeBounds(room)) {
            if (box->Size().x >= LargestVolume || box->Size().z >= LargestVolume) {
                Problem(volume->name(), "AmbienceRoom", "its box must be under 21.5 units across");
            }
        }
    }

    [[nodiscard]] bool HasTagged(std::string_view tag) const
    {
        for (const Transform* object : room.GetComponentsInChildren<Transform>(true)) {
            if (object->CompareTag(tag)) {
                return true;
            }
        }
        return false;
    }

    // One object must meet both conditions: carry one of the tags and lie within the tolerance,
    // the limit included. The point is the bare doorway offset with no root position added, so it
    // is compared as if the room stood at the origin.
    [[nodiscard]] bool HasTaggedNear(std::initializer_list<std::string_view> tags, const Vector3& point) const
    {
        for (const Transform* object : room.GetComponentsInChildren<Transform>(true)) {
            for (const std::string_view tag : tags) {
                if (object->CompareTag(tag) && Distance(object->position(), point) <= DoorwayTolerance) {
                    return true;
                }
            }
        }
        return false;
    }

    static std::string Text(const Vector3& point)
    {
        return "(" + std::to_string(point.x) + ", " + std::to_string(point.y) + ", " + std::to_string(point.z) + ")";
    }

    void Problem(const std::string& path, const std::string& field, const std::string& message)
    {
        // An empty path means the problem lies with the root itself, so its name stands alone
        // instead of ending in a slash.
        const std::string where = path.empty() ? room.name() : room.name() + "/" + path;
        problems.push_back({"templates/" + room.name(), where, field, message});
    }

    const GameObject& room;
    const Rooms& component;
    std::vector<ContentProblem>& problems;
};

// Tries each pair of zone and shape and reports those that no candidate can fill. Zones start at
// 1, so the 0 entries of a candidate never match.
void CheckCoverage(const std::vector<RoomCandidate>& candidates, std::vector<ContentProblem>& problems)
{
    for (int zone = 1; zone <= ZONEAMOUNT; ++zone) {
        for (int shape = ROOM1; shape <= ROOM4; ++shape) {
            bool covered = false;
            for (const RoomCandidate& room : candidates) {
                const bool listed = std::find(room.zone.begin(), room.zone.end(), zone) != room.zone.end();
                // A spawnOnce room doesn't count, even if it is the only one listed for the pair.
                // A plain room with zones {1, 2, 0, 0} covers its shape in zones 1 and 2, but not
                // in 3.
                covered = covered || (listed && room.Shape == shape && !room.spawnOnce);
            }
            if (!covered) {
                problems.push_back({"templates", "", "",
                                    "no room the random pick may choose for zone " + std::to_string(zone) +
                                        " and shape " + std::to_string(shape)});
            }
        }
    }
}

// Joins the names of the forced room table with four more written out here, then looks each up in
// a picker over the same candidates. A name that stands in both sources would be reported twice if
// it is missing.
void CheckAskedNames(const std::vector<RoomCandidate>& candidates, std::vector<ContentProblem>& problems)
{
    std::vector<std::string> asked;
    for (const ForcedRoom& room : ForcedRoomTable::Rooms()) {
        asked.emplace_back(room.name);
    }
    for (const char* name : {"checkpoint1", "checkpoint2", "room4tunnels", "room4z3"}) {
        asked.emplace_back(name);
    }
    const RoomPicker picker(candidates);
    for (const std::string& name : asked) {
        if (!picker.FindByName(name)) {
            problems.push_back(
                {"templates", "", "", "the level generator asks for the room \"" + name + "\", which no template is"});
        }
    }
}

} // namespace

std::vector<ContentProblem> CheckRoomTemplates(const SceneManager& scenes)
{
    std::vector<ContentProblem> problems;
    std::vector<RoomCandidate> candidates;
    for (const GameObject* root : scenes.templates().GetRootGameObjects()) {
        const auto* rooms = root->GetComponent<Rooms>();
        if (rooms == nullptr || rooms->roomName.empty()) {
            continue;
        }
        // A template with problems still becomes a candidate below, so one mistake in it doesn't
        // also raise reports about its name or its zone and shape.
        RoomCheck(*root, *rooms, problems).Run();
        RoomCandidate candidate{rooms->roomName, {}, rooms->Shape, rooms->Commonness, rooms->spawnOnce};
        // The candidate has room for 4 zones, so a longer list is cut to keep the copy inside the
        // array. A shorter one leaves the remaining entries at 0, which means unused.
        std::copy_n(rooms->zone.begin(), std::min<std::size_t>(rooms->zone.size(), 4), candidate.zone.begin());
        candidates.push_back(std::move(candidate));
    }
    CheckCoverage(candidates, problems);
    CheckAskedNames(candidates, problems);
    return problems;
}

} // namespace facility
