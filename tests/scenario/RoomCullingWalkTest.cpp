// Room culling and the zone border in a whole new game: the level of a fixed seed is built and play starts as
// from the command line; the player then goes from the start room through the rooms on the way to the first
// checkpoint and across it. At every stop only the player's room and its grid neighbours stand active, the
// room's entry volume gives the player's zone and music, and crossing the checkpoint's border volume records the
// border's zone, asks for its music and for the heavy zone's first-entry announcement, which then plays.
#include <gtest/gtest.h>

#include <cmath>
#include <compare>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <queue>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "apps/common/GameApp.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "game/entities/VYR173AI.hpp"
#include "game/facility/MapGenerator.hpp"
#include "game/facility/MapGrid.hpp"
#include "game/facility/RoomSHOpt.hpp"
#include "game/facility/Rooms.hpp"
#include "game/facility/ZoneChanged.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/gameflow/VYRLoading.hpp"
#include "game/machinery/Ambience.hpp"
#include "game/machinery/AmbienceRoom.hpp"
#include "tests/scenario/GameAppFixture.hpp"

namespace facility {
namespace {

constexpr std::string_view Seed = "whatpumpkin";
constexpr std::string_view StartRoom = "start";
constexpr std::string_view Checkpoint = "checkpoint1";
// How far from a checkpoint's centre toward a neighbouring cell the player stands on either side of its border:
// inside the room's volume, clear of the border's.
constexpr float CheckpointSide = 0.4F * CellSize;
// Frames for the trigger contacts of a move: the next fixed steps see the body in its new volumes.
constexpr int ContactFrames = 3;
// A volume refreshes 0.25 s after the player enters it and every 1 s after that.
constexpr int RefreshFrames = 60;
// The player's body sets up the culling a second after it starts, at most a second before play begins.
constexpr int SetUpFrames = 55;
// The heavy zone's announcement comes at most 20 s after the player left its border.
constexpr int AnnouncementFrames = 1000;

struct Cell {
    int x = 0;
    int z = 0;
    auto operator<=>(const Cell&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Cell& cell) { return out << "(" << cell.x << ", " << cell.z << ")"; }

// A room's cell as the culling reads it from the room's position.
Cell CellOf(const Vector3& at) { return {RoomSHOpt::CullingCell(at.x), RoomSHOpt::CullingCell(at.z)}; }

// The cell whose room holds a point: rooms stand centred on their cells.
Cell NearestCell(const Vector3& at)
{
    return {static_cast<int>(std::lround(at.x / CellSize)), static_cast<int>(std::lround(at.z / CellSize))};
}

Vector3 CentreOf(Cell cell, float y)
{
    return {static_cast<float>(cell.x) * CellSize, y, static_cast<float>(cell.z) * CellSize};
}

std::vector<Cell> GridNeighbours(Cell cell)
{
    return {{cell.x - 1, cell.z}, {cell.x + 1, cell.z}, {cell.x, cell.z - 1}, {cell.x, cell.z + 1}};
}

// The placed rooms of the generated grid by their cell.
std::map<Cell, const Rooms*> RoomsByCell(const MapGenerator& generator)
{
    std::map<Cell, const Rooms*> rooms;
    for (const Handle<Rooms>& handle : generator.spawnedRooms) {
        if (const Rooms* room = handle.Get()) {
            rooms[CellOf(room->transform().position())] = room;
        }
    }
    return rooms;
}

// Breadth first from the start room over the cells that hold rooms, to the first room reached straight through
// a checkpoint one row further down the grid, away from light containment at the top. Empty when there is none.
std::vector<Cell> RouteAcrossTheFirstCheckpoint(const std::map<Cell, const Rooms*>& rooms)
{
    std::optional<Cell> start;
    for (const auto& [cell, room] : rooms) {
        if (room->roomName == StartRoom) {
            start = cell;
        }
    }
    if (!start) {
        return {};
    }
    std::map<Cell, Cell> cameFrom{{*start, *start}};
    std::queue<Cell> open;
    open.push(*start);
    while (!open.empty()) {
        const Cell cell = open.front();
        open.pop();
        const Cell previous = cameFrom.at(cell);
        if (rooms.at(previous)->roomName == Checkpoint && cell.z == previous.z - 1) {
            std::vector<Cell> route{cell};
            for (Cell at = cell; at != *start; at = cameFrom.at(at)) {
                route.insert(route.begin(), cameFrom.at(at));
            }
            return route;
        }
        for (const Cell next : GridNeighbours(cell)) {
            if (rooms.contains(next) && !cameFrom.contains(next)) {
                cameFrom[next] = cell;
                open.push(next);
            }
        }
    }
    return {};
}

// Where the player stands, which room that is, and what the hub and the music hold then.
struct Stop {
    std::string name;
    Vector3 at;
    Cell room;
    int playerZone = 0;
    std::string track;
    bool announcementAsked = false;
};

// The zone and music after entering the room: its entry volume's, where it gives them.
std::pair<int, std::string> AfterEntering(const Rooms& room, std::pair<int, std::string> before)
{
    const auto* volume = room.gameObject().GetComponentInChildren<AmbienceRoom>(true);
    if (volume->zone != AmbienceRoom::Unchanged) {
        before.first = volume->zone;
    }
    if (!volume->sound.empty()) {
        before.second = volume->sound;
    }
    return before;
}

class Scenario_RoomCulling : public test::GameAppFixture {
protected:
    // A new game from the command line on the seed, given its first tap by itself once the level stands.
    void SetUp() override
    {
        GameApp::Settings settings = HeadlessSettings();
        settings.options.newGame = true;
        settings.options.seed = std::string(Seed);
        settings.options.difficulty = CommandLine::Difficulty::Euclid;
        settings.options.noTap = true;
        Start(settings);
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(RunUntil(
            [&] {
                const auto* loading = scenes().FindObjectOfType<VYRLoading>(true);
                return loading != nullptr && loading->mapGenerated;
            },
            1000))
            << "play starts";
        player = scenes().FindWithTag("Player");
        ASSERT_NE(player, nullptr);
        // The walk is about culling: the statue, which hunts the player from the start, is held still as the
        // console's disable holds it, so that the walk outlives it.
        if (auto* statue = scenes().FindObjectOfType<VYR173AI>(true)) {
            statue->canMove = false;
        }
        generator = scenes().FindObjectOfType<MapGenerator>(true);
        ASSERT_NE(generator, nullptr);
        ASSERT_NE(RoomTemplates::instance.Get(), nullptr);
    }

    // The last refresh was the one of this room's volume: it appended the room after its neighbours.
    [[nodiscard]] static bool RefreshedFor(const Rooms& room)
    {
        const std::vector<Handle<GameObject>>& kept = RoomTemplates::instance->nearCSOpt;
        return !kept.empty() && kept.back().Get() == &room.gameObject();
    }

    [[nodiscard]] RoomSHOpt* VolumeOf(const Rooms& room) const
    {
        return room.gameObject().GetComponentInChildren<RoomSHOpt>(true);
    }

    // As the game's own teleports move the player: the body goes there and the room it lands in is switched on
    // through its volume.
    void TeleportTo(const Vector3& at, const Rooms& room) const
    {
        player->transform().SetPosition(at);
        if (GameObject* arrival = VolumeOf(room)->originalObject.Get()) {
            arrival->SetActive(true);
        }
    }

    [[nodiscard]] std::set<Cell> ActiveRooms(const std::map<Cell, const Rooms*>& rooms) const
    {
        std::set<Cell> active;
        for (const auto& [cell, room] : rooms) {
            if (room->gameObject().activeSelf()) {
                active.insert(cell);
            }
        }
        return active;
    }

    [[nodiscard]] static std::set<Cell> RoomAndNeighbours(Cell cell, const std::map<Cell, const Rooms*>& rooms)
    {
        std::set<Cell> kept{cell};
        for (const Cell next : GridNeighbours(cell)) {
            if (rooms.contains(next)) {
                kept.insert(next);
            }
        }
        return kept;
    }

    GameObject* player = nullptr;
    MapGenerator* generator = nullptr;
};

TEST_F(Scenario_RoomCulling, FromTheStartRoomAcrossTheFirstCheckpointOnlyThePlayersRoomAndItsNeighboursStand)
{
    const std::map<Cell, const Rooms*> rooms = RoomsByCell(*generator);
    const std::vector<Cell> route = RouteAcrossTheFirstCheckpoint(rooms);
    ASSERT_GE(route.size(), 3U) << "the start room, a checkpoint and the room beyond it";
    const Cell checkpoint = route[route.size() - 2];
    const Cell before = route[route.size() - 3];
    const Cell beyond = route.back();
    const Rooms& checkpointRoom = *rooms.at(checkpoint);
    ASSERT_EQ(checkpointRoom.roomName, Checkpoint);
    const auto* border = checkpointRoom.gameObject().GetComponentInChildren<ZoneChanged>(true);
    ASSERT_NE(border, nullptr) << "the checkpoint's zone border";
    EXPECT_EQ(NearestCell(player->transform().position()), route.front()) << "play starts in the start room";

    // The stops: the centre of every room up to the checkpoint; in the checkpoint, on the near side of its border,
    // in the border, on the far side; the centre of the room beyond. Crossing the border records its zone and,
    // on the way out, asks for the announcement, which comes 5 to 20 s later.
    RoomTemplates& hub = *RoomTemplates::instance.Get();
    const auto* music = scenes().FindObjectOfType<Ambience>();
    ASSERT_NE(music, nullptr);
    // The body's controls, and with them its collider, come on with the first tap; the next steps find it inside.
    ASSERT_TRUE(RunUntil([&] { return hub.roomName == StartRoom; }, ContactFrames)) << "the start room is entered";
    std::pair<int, std::string> heard{hub.PlayerZone, music->play};
    ASSERT_EQ(heard, AfterEntering(*rooms.at(route.front()), heard)) << "the player has entered the start room";
    ASSERT_NE(heard.first + 1, border->zone) << "that would make the border skip its entry";
    const float y = player->transform().position().y;
    std::vector<Stop> stops;
    for (std::size_t i = 0; i + 2 < route.size(); ++i) {
        heard = AfterEntering(*rooms.at(route[i]), heard);
        stops.push_back({rooms.at(route[i])->roomName + " " + testing::PrintToString(route[i]), CentreOf(route[i], y),
                         route[i], heard.first, heard.second, false});
    }
    const Vector3 centre = CentreOf(checkpoint, y);
    const Vector3 towardBefore = glm::normalize(CentreOf(before, y) - centre);
    const Vector3 towardBeyond = glm::normalize(CentreOf(beyond, y) - centre);
    Vector3 inBorder = border->GetComponent<BoxCollider>()->bounds().Center();
    inBorder.y = y;
    heard = AfterEntering(checkpointRoom, heard);
    stops.push_back({"the checkpoint before its border", centre + towardBefore * CheckpointSide, checkpoint,
                     heard.first, heard.second, false});
    heard = {border->zone, "zone" + std::to_string(border->zone)};
    stops.push_back({"in the checkpoint's border", inBorder, checkpoint, heard.first, heard.second, false});
    stops.push_back({"the checkpoint past its border", centre + towardBeyond * CheckpointSide, checkpoint, heard.first,
                     heard.second, true});
    heard = AfterEntering(*rooms.at(beyond), heard);
    stops.push_back({rooms.at(beyond)->roomName + " beyond the checkpoint", CentreOf(beyond, y), beyond, heard.first,
                     heard.second, true});

    RunUntil([] { return false; }, SetUpFrames);
    EXPECT_EQ(ActiveRooms(rooms), RoomAndNeighbours(route.front(), rooms))
        << "a second after the player's body starts, the culling keeps only the start room and its neighbours";

    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.name);
        const Rooms& room = *rooms.at(stop.room);
        TeleportTo(stop.at, room);
        RunUntil([] { return false; }, ContactFrames);
        ASSERT_TRUE(RunUntil([&] { return RefreshedFor(room); }, RefreshFrames)) << "the room's volume refreshes";
        ASSERT_EQ(NearestCell(player->transform().position()), stop.room) << "the player stays where it was put";
        EXPECT_TRUE(VolumeOf(room)->isHere);
        EXPECT_EQ(ActiveRooms(rooms), RoomAndNeighbours(stop.room, rooms));
        EXPECT_EQ(hub.PlayerZone, stop.playerZone);
        EXPECT_EQ(music->play, stop.track);
        EXPECT_EQ(border->IsInvoking("pl"), stop.announcementAsked);
    }
    // In a heavy-containment room, as that room's volume says, the announcement asked for plays within 20 s.
    EXPECT_FALSE(hub.toZone2);
    EXPECT_TRUE(RunUntil([&] { return hub.toZone2; }, AnnouncementFrames)) << "the heavy zone is announced";
}

} // namespace
} // namespace facility
