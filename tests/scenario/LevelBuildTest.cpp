// A seeded facility built headless from the built-in room templates: one grid row per frame with the loading
// bar advancing, the overlap repair 1 s after the last row, and the report 1 s after that.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Pcg32.hpp"
#include "engine/scene/ContentLoader.hpp"
#include "game/facility/GeneratedLevel.hpp"
#include "game/facility/LayoutGenerator.hpp"
#include "game/facility/MapGenerator.hpp"
#include "game/facility/RoomAssignment.hpp"
#include "game/facility/Rooms.hpp"
#include "game/gameflow/VYRLoading.hpp"
#include "tests/scenario/AllComponents.hpp"
#include "tests/support/HeadlessEngine.hpp"

namespace facility {
namespace {

std::filesystem::path SourceFolder()
{
    const char* folder = std::getenv("FACILITY_SOURCE_DIR");
    return folder != nullptr ? std::filesystem::path(folder) : std::filesystem::current_path();
}

class Scenario_LevelBuild : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RegisterAllComponents(headless.engine().components()));
        ContentLoader loader(headless.scenes(), headless.engine().components());
        for (const ContentProblem& problem : loader.LoadFolder(SourceFolder() / "data")) {
            ADD_FAILURE() << problem.Describe();
        }
    }

    // Builds the level of a seed to the end and gives its rooms; the generator stays for inspection.
    std::vector<PlacedRoom> Build(int seed)
    {
        generator = SetUpGeneratedLevel(headless.scenes(), seed);
        generator->StartCoroutine(generator->CreateMap());
        EXPECT_TRUE(headless.RunUntil([&] { return generator->roomsStand(); }, 200)) << "seed " << seed;
        return PlacedRooms(*generator);
    }

    // Clears the level away so that the next build starts from an empty scene.
    void Clear()
    {
        for (GameObject* root : headless.scenes().activeScene().GetRootGameObjects()) {
            headless.scenes().Destroy(*root);
        }
        headless.Step();
    }

    test::HeadlessEngine headless;
    Handle<MapGenerator> generator;
};

TEST_F(Scenario_LevelBuild, OneRowIsPlacedPerFrameWhileTheBarAdvances)
{
    auto& loading = headless.scenes().CreateObject("Loading").AddComponent<VYRLoading>();
    generator = SetUpGeneratedLevel(headless.scenes(), 42);
    loading.StartCoroutine(generator->CreateMap(loading));
    EXPECT_EQ(generator->row(), 17) << "the layout runs at once, the first row at the end of the frame";
    EXPECT_TRUE(generator->spawnedRooms.empty());

    for (int rows = 1; rows <= 17; ++rows) {
        SCOPED_TRACE("frame " + std::to_string(rows));
        headless.Step();
        EXPECT_EQ(generator->row(), 17 - rows);
        EXPECT_NEAR(loading.loadingProgress, 2.7F * static_cast<float>(rows), 1e-3F);
        for (const PlacedRoom& room : PlacedRooms(*generator)) {
            EXPECT_GT(room.y, 17 - rows) << room.name << " stands in a row not yet placed";
        }
    }
    EXPECT_NEAR(loading.loadingProgress, 45.9F, 1e-3F);
    EXPECT_FALSE(loading.RoomsSpawned);

    int frames = 0;
    EXPECT_TRUE(headless.RunUntil(
        [&] {
            ++frames;
            return loading.RoomsSpawned;
        },
        200));
    EXPECT_NEAR(frames * headless.frameSeconds(), 2.0, 0.05) << "the repair and the report wait 1 s each";
    EXPECT_EQ(headless.scenes().FindObjectsOfType<Rooms>().size(), generator->spawnedRooms.size())
        << "the placeholders have lost their Rooms";
}

TEST_F(Scenario_LevelBuild, TheSceneBuildPlacesWhatThePlanSaysAndRoomsNeverOverlapAfterRepair)
{
    std::vector<RoomCandidate> candidates;
    for (const GameObject* root : headless.scenes().templates().GetRootGameObjects()) {
        if (const auto* rooms = root->GetComponent<Rooms>(); rooms != nullptr && !rooms->roomName.empty()) {
            candidates.push_back({rooms->roomName,
                                  {rooms->zone[0], rooms->zone[1], rooms->zone[2], rooms->zone[3]},
                                  rooms->Shape,
                                  rooms->Commonness,
                                  rooms->spawnOnce});
        }
    }
    const RoomPicker picker(candidates);
    for (const int seed : {0, 1, 7, 42, 99, 1234, -5, 2024, 65535, 2147483647}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ScopedLogCapture log;
        const std::vector<PlacedRoom> placed = Build(seed);

        Pcg32 draws;
        const FacilityLayout layout = LayoutGenerator::Generate(seed, draws);
        std::vector<PlacedRoom> planned;
        for (const PlannedRoom& room : RoomAssignment::PlanLevel(layout, picker, draws)) {
            planned.push_back({candidates[*room.choice.index].roomName, room.cell.x, room.cell.y, room.cell.zone,
                               room.angle, room.cell.shape});
        }
        EXPECT_EQ(placed, planned);

        for (const char* name : {"start", "gateaentrance", "exit1", "checkpoint1", "checkpoint2"}) {
            EXPECT_TRUE(std::any_of(placed.begin(), placed.end(), [name](const PlacedRoom& r) {
                return r.name == name;
            })) << name;
        }
        EXPECT_FALSE(log.sink().Contains("No room for zone"));
        const std::vector<Handle<Rooms>>& rooms = generator->spawnedRooms;
        for (std::size_t i = 0; i < rooms.size(); ++i) {
            for (std::size_t j = i + 1; j < rooms.size(); ++j) {
                EXPECT_FALSE(generator->IsOverlaping(*rooms[i], *rooms[j]))
                    << rooms[i]->roomName << " and " << rooms[j]->roomName;
            }
        }
        Clear();
    }
}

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
        if (room.y == 12) {
            EXPECT_EQ(room.zone, 1) << room.name << " at column " << room.x;
        }
        if (room.name == "checkpoint1") {
            checkpointAtTwelve = checkpointAtTwelve || room.y == 12;
        }
        if (room.name == "checkpoint2") {
            EXPECT_EQ(room.y, 6);
            EXPECT_EQ(room.zone, 3);
        }
    }
    EXPECT_TRUE(checkpointAtTwelve);
}

} // namespace
} // namespace facility
