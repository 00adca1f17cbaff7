// A seeded facility built headless from the built-in room templates: one grid row per frame with the loading
// bar advancing, the overlap repair 1 s after the last row, and the report 1 s after that; then its doors, one
// per doorway.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Pcg32.hpp"
#include "engine/services/net/NetworkObject.hpp"
#include "game/facility/DoorSpawner.hpp"
#include "game/facility/GeneratedLevel.hpp"
#include "game/facility/LayoutGenerator.hpp"
#include "game/facility/MapGenerator.hpp"
#include "game/facility/MapGrid.hpp"
#include "game/facility/RoomAssignment.hpp"
#include "game/facility/Rooms.hpp"
#include "game/gameflow/VYRLoading.hpp"
#include "game/machinery/DoorScript.hpp"
#include "tests/scenario/AllComponents.hpp"
#include "tests/support/HeadlessEngine.hpp"

namespace facility {
namespace {

// A generated door as it stands once the duplicate check is done. Doorways are named by half-cell steps, so the
// doorway between the rooms at columns 3 and 4 of row 5 is (7, 10).
struct LevelDoor {
    // Name of the door's root object rather than of the object that carries the DoorScript;
    // Describe reads it through transform().root().
    std::string kind;
    // World x divided by half a cell and rounded. An odd halfX with an even halfY is a doorway
    // between two columns, the other way round one between two rows.
    int halfX = 0;
    int halfY = 0;
    // Compared exactly by the defaulted operator==, so a repeated build has to reproduce the same
    // float and not merely a close one.
    float yaw = 0.0F;
    bool opened = false;
    // Taken from the key code: Describe sets it when keyCode is "0".
    bool sealed = false;

    // Member-wise, so kind, both steps, yaw and both flags must agree before two doors count as
    // the same. The vector comparisons of the same-seed door test rest on it.
    friend bool operator==(const LevelDoor&, const LevelDoor&) = default;
};

// GoogleTest finds this operator when it prints a LevelDoor, both in failed comparisons and
// through PrintToString. Yaw is left out, so two doors that differ only in their turn print alike
// although they compare unequal.
std::ostream& operator<<(std::ostream& out, const LevelDoor& door)
{
    return out << door.kind << " at (" << door.halfX << ", " << door.halfY << ")" << (door.sealed ? " sealed" : "")
               << (door.opened ? " open" : "");
}

// Shared ground of the level tests: a headless engine holding the built-in templates, and the
// generator of the latest build. Build leaves the generator in place for the test to inspect; a
// test that builds several levels calls Clear between them so that one level's objects are not
// counted in the next.
class Scenario_LevelBuild : public testing::Test {
protected:
    void SetUp() override
    {
        LoadBuiltInContent(headless.scenes(), headless.engine().components());
        // A fatal assertion inside LoadBuiltInContent only leaves that function. The check has to
        // stay ahead of anything added to SetUp that relies on the templates.
        if (HasFatalFailure()) {
            return;
        }
    }

    // Builds the level of a seed to the end and gives its rooms; the generator stays for inspection.
    std::vector<PlacedRoom> Build(int seed)
    {
        // Replaces the handle of the previous build, so after this line the fixture's generator
        // refers to the new level only.
        generator = SetUpGeneratedLevel(headless.scenes(), seed);
        generator->StartCoroutine(generator->CreateMap());
        // A non-fatal check, because GoogleTest's ASSERT macros cannot be used in a function that
        // returns a value. After a timeout the rooms placed so far are still returned, and the
        // later comparisons fail as well.
        EXPECT_TRUE(headless.RunUntil([&] { return generator->roomsStand(); }, 200)) << "seed " << seed;
        return PlacedRooms(*generator);
    }

    // Builds the level of a seed and places its doors the way the loading screen does once the rooms stand; runs
    // until the door spawner is done, when the twins the duplicate check removed are gone.
    std::vector<DoorScript*> BuildWithDoors(int seed)
    {
        // The returned rooms are dropped, but the build must finish first: the door spawner works
        // from the rooms that stand. Tests that need the rooms read them again from generator.
        Build(seed);
        const Handle<DoorSpawner> spawner = SetUpLevelDoors(headless.scenes());
        spawner->SpawnDoors();
        // Waiting for running() to turn false matters for the caller: before that, doors that the
        // duplicate check is going to remove could still be found and would be returned as raw
        // pointers.
        EXPECT_TRUE(headless.RunUntil([&] { return !spawner->running(); }, 20)) << "seed " << seed;
        std::vector<DoorScript*> doors;
        for (DoorScript* door : headless.scenes().FindObjectsOfType<DoorScript>(true)) {
            // Doors without the DoorGeneration flag are skipped, so the rules on twins and seals
            // are tested on flagged doors alone.
            if (door->DoorGeneration) {
                doors.push_back(door);
            }
        }
        return doors;
    }

    // Clears the level away so that the next build starts from an empty scene.
    void Clear()
    {
        // The pointers returned by BuildWithDoors lead into these roots. Tests therefore finish
        // with their doors, or turn them into LevelDoor values, before they call this.
        for (GameObject* root : headless.scenes().activeScene().GetRootGameObjects()) {
            headless.scenes().Destroy(*root);
        }
        // One frame for the destruction to be carried out before the next build searches the
        // scene.
        headless.Step();
    }

    test::HeadlessEngine headless;
    // Declared after headless and so destroyed before it; the engine outlives the handle that
    // refers into its scene.
    Handle<MapGenerator> generator;
};

// Follows one build frame by frame. The coroutine runs on the loading component, which is also
// handed to CreateMap, so the progress value and the RoomsSpawned report can be read there.
TEST_F(Scenario_LevelBuild, OneRowIsPlacedPerFrameWhileTheBarAdvances)
{
    auto& loading = headless.scenes().CreateObject("Loading").AddComponent<VYRLoading>();
    generator = SetUpGeneratedLevel(headless.scenes(), 42);
    loading.StartCoroutine(generator->CreateMap(loading));
    // row() is the row to be placed next and counts down from 17. StartCoroutine has already run
    // the layout when it returns, yet no room stands.
    EXPECT_EQ(generator->row(), 17) << "the layout runs at once, the first row at the end of the frame";
    EXPECT_TRUE(generator->spawnedRooms.empty());

    for (int rows = 1; rows <= 17; ++rows) {
        SCOPED_TRACE("frame " + std::to_string(rows));
        headless.Step();
        EXPECT_EQ(generator->row(), 17 - rows);
        // Each row adds 2.7 to the bar: 27 after ten frames, 45.9 after all seventeen. The
        // tolerance absorbs the rounding of repeated float additions.
        EXPECT_NEAR(loading.loadingProgress, 2.7F * static_cast<float>(rows), 1e-3F);
        for (const PlacedRoom& room : PlacedRooms(*generator)) {
            // Rows are filled from the highest y downwards. After frame 1 only y = 17 may hold
            // rooms (y > 16), after frame 17 every y above 0.
            EXPECT_GT(room.y, 17 - rows) << room.name << " stands in a row not yet placed";
        }
    }
    EXPECT_NEAR(loading.loadingProgress, 45.9F, 1e-3F);
    // The last row alone does not finish the build; RoomsSpawned is still false until the repair
    // and the report have had their turns.
    EXPECT_FALSE(loading.RoomsSpawned);

    int frames = 0;
    EXPECT_TRUE(headless.RunUntil(
        [&] {
            // Counts how often the condition is asked, taken as once per frame. Multiplied by the
            // frame length this gives the waiting time, and the tolerance of 0.05 s covers a frame
            // or so at either end.
            ++frames;
            return loading.RoomsSpawned;
        },
        200));
    EXPECT_NEAR(frames * headless.frameSeconds(), 2.0, 0.05) << "the repair and the report wait 1 s each";
    EXPECT_EQ(headless.scenes().FindObjectsOfType<Rooms>().size(), generator->spawnedRooms.size())
        << "the placeholders have lost their Rooms";
}

// Checks the scene build against the pure planning code: the same templates, seed and draws must
// lead to the same list of rooms. It then tests the overlap rule on the rooms that really stand.
TEST_F(Scenario_LevelBuild, TheSceneBuildPlacesWhatThePlanSaysAndRoomsNeverOverlapAfterRepair)
{
    std::vector<RoomCandidate> candidates;
    for (const GameObject* root : headless.scenes().templates().GetRootGameObjects()) {
        // Template roots without Rooms, or with an empty roomName, are no candidates. The order in
        // which the others are collected matters, since a planned room names its choice by index
        // into this list.
        if (const auto* rooms = root->GetComponent<Rooms>(); rooms != nullptr && !rooms->roomName.empty()) {
            candidates.push_back({rooms->roomName,
                                  {rooms->zone[0], rooms->zone[1], rooms->zone[2], rooms->zone[3]},
                                  rooms->Shape,
                                  rooms->Commonness,
                                  rooms->spawnOnce});
        }
    }
    const RoomPicker picker(candidates);
    // Zero, a negative number and the largest 32-bit int stand beside ordinary seeds, so the build
    // is also run at the edges of the seed range.
    for (const int seed : {0, 1, 7, 42, 99, 1234, -5, 2024, 65535, 2147483647}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Created inside the loop, so the check for "No room for zone" below sees the messages of
        // this seed's build only.
        ScopedLogCapture log;
        const std::vector<PlacedRoom> placed = Build(seed);

        // One generator serves both steps. PlanLevel goes on from the state in which Generate left
        // it, so swapping the two calls or giving each its own generator would change the room
        // choices.
        Pcg32 draws;
        const FacilityLayout layout = LayoutGenerator::Generate(seed, draws);
        std::vector<PlacedRoom> planned;
        for (const PlannedRoom& room : RoomAssignment::PlanLevel(layout, picker, draws)) {
            // The index is dereferenced without a check, so each planned room must have found a
            // candidate. The fields follow the order of PlacedRoom: name, x, y, zone, angle,
            // shape.
            planned.push_back({candidates[*room.choice.index].roomName, room.cell.x, room.cell.y, room.cell.zone,
                               room.angle, room.cell.shape});
        }
        // Compares whole lists, so the order of placement counts as well as the rooms themselves.
        EXPECT_EQ(placed, planned);

        // These five rooms have to exist whatever the seed, and the list comparison above would
        // not notice if plan and scene both lacked one.
        for (const char* name : {"start", "gateaentrance", "exit1", "checkpoint1", "checkpoint2"}) {
            EXPECT_TRUE(std::any_of(placed.begin(), placed.end(), [name](const PlacedRoom& r) {
                return r.name == name;
            })) << name;
        }
        EXPECT_FALSE(log.sink().Contains("No room for zone"));
        const std::vector<Handle<Rooms>>& rooms = generator->spawnedRooms;
        for (std::size_t i = 0; i < rooms.size(); ++i) {
            // Starting at i + 1 tests each pair once and keeps a room from being compared with
            // itself: four rooms give six checks.
            for (std::size_t j = i + 1; j < rooms.size(); ++j) {
                EXPECT_FALSE(generator->IsOverlaping(*rooms[i], *rooms[j]))
                    << rooms[i]->roomName << " and " << rooms[j]->roomName;
            }
        }
        Clear();
    }
}

// Building seed 31338 in between moves along any state that outlives a level, such as a shared
// random generator. If the build depended on such state, the second 31337 would differ from the
// first.
TEST_F(Scenario_LevelBuild, TheSameSeedBuildsTheSameFacilityAgain)
{
    const std::vector<PlacedRoom> first = Build(31337);
    Clear();
    Build(31338);
    Clear();
    EXPECT_EQ(Build(31337), first);
}

TEST_F(Scenario_LevelBuild, RowTwelveIsLightContainmentForItsRoomsAndHeavyForTheLayout)
{
    const std::vector<PlacedRoom> placed = Build(42);
    EXPECT_EQ(GetZone(12), 1);
    bool checkpointAtTwelve = false;
    for (const PlacedRoom& room : placed) {
        // Row 12 is the border case: GetZone gives 1 for it, and each room placed there must carry
        // the same zone, the checkpoint included.
        if (room.y == 12) {
            EXPECT_EQ(room.zone, 1) << room.name << " at column " << room.x;
        }
        if (room.name == "checkpoint1") {
            // Stays true once one checkpoint1 has been found in row 12, whatever rooms follow.
            checkpointAtTwelve = checkpointAtTwelve || room.y == 12;
        }
        if (room.name == "checkpoint2") {
            EXPECT_EQ(room.y, 6);
            EXPECT_EQ(room.zone, 3);
        }
    }
    // Without this the loop would pass silently if no checkpoint1 had been placed, because the
    // check of its row happens only when one is met.
    EXPECT_TRUE(checkpointAtTwelve);
}

LevelDoor Describe(const DoorScript& door)
{
    const Vector3 at = door.transform().position();
    // Doorways lie half a cell away from the cell centres. Between columns 3 and 4 the door stands
    // at 3.5 cells, and 3.5 cells divided by half a cell is 7; rounding takes up small offsets in
    // the position.
    const float halfCell = CellSize / 2.0F;
    return {door.transform().root().gameObject().name(),
            static_cast<int>(std::lround(at.x / halfCell)),
            static_cast<int>(std::lround(at.z / halfCell)),
            EulerAngles(door.transform().rotation()).y,
            door.opened,
            door.keyCode == "0"};
}

// Keeps the order in which the doors were found. Two lists are equal only if the same doors also
// come in the same order.
std::vector<LevelDoor> Describe(const std::vector<DoorScript*>& doors)
{
    std::vector<LevelDoor> described;
    for (const DoorScript* door : doors) {
        described.push_back(Describe(*door));
    }
    return described;
}

// Ties three sources together for each seed: the cells that hold rooms, the door points those
// rooms carry, and the doors left after the duplicate check. Points decide whether a door had a
// twin and whether it is sealed; cells decide where a doorway needs a door.
TEST_F(Scenario_LevelBuild, EveryDoorwayBetweenTwoRoomsKeepsOneDoorAndDoorsLeadingNowhereAreSealed)
{
    for (const int seed : {42, 0, 2024}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::vector<DoorScript*> doors = BuildWithDoors(seed);
        for (GameObject* root : headless.scenes().activeScene().GetRootGameObjects()) {
            if (root->GetComponent<NetworkObject>() != nullptr && root->name().starts_with("Door")) {
                // Removing a twin has to take its whole object, root included. A networked "Door"
                // root without a DoorScript below it would be an empty shell.
                EXPECT_NE(root->GetComponentInChildren<DoorScript>(true), nullptr)
                    << root->name() << ": a removed twin left its root behind";
            }
        }
        std::set<std::pair<int, int>> cells;
        for (const PlacedRoom& room : PlacedRooms(*generator)) {
            cells.insert({room.x, room.y});
        }
        // The door points of the rooms, counted per doorway: two where both rooms have one there.
        std::map<std::pair<int, int>, int> points;
        for (GameObject* point : headless.scenes().FindGameObjectsWithTag("Door1Spawn")) {
            const Vector3 at = point->transform().position();
            ++points[{std::lround(at.x / (CellSize / 2.0F)), std::lround(at.z / (CellSize / 2.0F))}];
        }
        // Both tags add to the same counters, so two rooms whose points carry different tags still
        // count as two at their shared doorway.
        for (GameObject* point : headless.scenes().FindGameObjectsWithTag("Door2Spawn")) {
            const Vector3 at = point->transform().position();
            ++points[{std::lround(at.x / (CellSize / 2.0F)), std::lround(at.z / (CellSize / 2.0F))}];
        }

        std::set<std::pair<int, int>> doorways;
        for (std::size_t i = 0; i < doors.size(); ++i) {
            const LevelDoor door = Describe(*doors[i]);
            SCOPED_TRACE(testing::PrintToString(door));
            for (std::size_t j = i + 1; j < doors.size(); ++j) {
                // Twins stand at practically the same spot, so a distance of more than 1 unit
                // between any two doors shows that only one of each pair was kept.
                EXPECT_GT(glm::distance(doors[i]->transform().position(), doors[j]->transform().position()), 1.0F)
                    << "a twin stayed: " << testing::PrintToString(Describe(*doors[j]));
            }
            // Exactly one step must be odd. (7, 10) sums to 17 and is a doorway; a cell centre
            // such as (6, 10) and a corner such as (7, 11) give even sums. Fatal, because the cell
            // arithmetic below makes sense only for doorways.
            ASSERT_EQ((door.halfX + door.halfY) % 2, 1) << "a door stands off the doorways between cells";
            doorways.insert({door.halfX, door.halfY});
            // Rounds the odd step down for one side and up for the other, while the even step
            // stays as it is. Door (7, 10) gives cells (3, 5) and (4, 5); both must hold a room.
            const bool farSideHasRoom =
                cells.contains({(door.halfX - door.halfX % 2) / 2, (door.halfY - door.halfY % 2) / 2}) &&
                cells.contains({(door.halfX + door.halfX % 2) / 2, (door.halfY + door.halfY % 2) / 2});
            // Tells three states apart: a handle equal to the default one never had a twin, a
            // handle that tests true has a living twin, and one that is set but tests false had a
            // twin that is now gone. Only the last counts as resolved.
            const bool twinResolved = !(doors[i]->NearestDoor == Handle<DoorScript>()) && !doors[i]->NearestDoor;
            // Indexing the map adds a zero for a doorway without a door point, so such a door
            // falls into the branch that expects a seal.
            const int pointsHere = points[{door.halfX, door.halfY}];
            EXPECT_LE(pointsHere, 2);
            if (pointsHere == 2) {
                EXPECT_TRUE(twinResolved) << "the door of two rooms kept its twin or lost its record of it";
                EXPECT_FALSE(door.sealed);
            } else {
                EXPECT_FALSE(twinResolved);
                EXPECT_TRUE(door.sealed) << "a door with no twin leads nowhere";
                EXPECT_FALSE(door.opened);
            }
            if (!farSideHasRoom) {
                EXPECT_TRUE(door.sealed) << "a door facing no room";
            }
        }
        for (const auto& [x, y] : cells) {
            // Looking only right and up visits each pair of neighbours once. The doorway's steps
            // are 2 * x + right and 2 * y + up: cell (3, 5) with its right neighbour gives (7,
            // 10).
            for (const auto& [right, up] : {std::pair{1, 0}, std::pair{0, 1}}) {
                if (cells.contains({x + right, y + up})) {
                    EXPECT_TRUE(doorways.contains({2 * x + right, 2 * y + up}))
                        << "no door between the rooms at (" << x << ", " << y << ") and (" << x + right << ", "
                        << y + up << ")";
                }
            }
        }
        Clear();
    }
}

// Compares described doors instead of pointers, since each level's doors are destroyed before the
// next is built.
TEST_F(Scenario_LevelBuild, TheSameSeedPlacesTheSameDoorsAgain)
{
    const std::vector<LevelDoor> first = Describe(BuildWithDoors(31337));
    // Two empty lists would be equal, so the final comparison proves something only if doors were
    // placed at all.
    EXPECT_FALSE(first.empty());
    Clear();
    const std::vector<LevelDoor> other = Describe(BuildWithDoors(31338));
    // A different seed must give different doors; otherwise a placement that ignored the seed
    // would pass the repeat check.
    EXPECT_NE(other, first);
    Clear();
    EXPECT_EQ(Describe(BuildWithDoors(31337)), first);
}

} // namespace
} // namespace facility
