/*
 * Checks that the tunnel maze built under a room matches the plan TunnelMaze computes from the
 * same random seed. Each test sets up a TunnelRoom, seeds the global Random with InitState and
 * then calls CreateMT; a separate Pcg32 with that seed replays the draws to give the expected
 * layout. A draw from the global Random between the seeding and CreateMT would shift the maze away
 * from the plan. The log is captured where a failed elevator search or missing templates must be
 * reported.
 */
#include "game/facility/MTGenerator.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Pcg32.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/facility/TunnelMaze.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/SceneBuilder.hpp"

namespace facility {
namespace {

// The order is the tile kind: the tests index this array with TunnelTile::kind and the constructor
// fills OBJTunnel by the same index, so moving a name breaks both.
constexpr const char* TileNames[] = {"mt_deadend", "mt_straight", "mt_corner",  "mt_threeway",
                                     "mt_fourway", "mt_elevator", "mt_entrance"};

struct TunnelRoom {
    test::HeadlessEngine headless;
    test::SceneBuilder build{headless.scenes()};
    MTGenerator* generator = nullptr;

    explicit TunnelRoom(bool withTiles)
    {
        for (const char* name : TileNames) {
            build.Template(name).Add<LevelObject>();
        }
        build.Template("tunnel_elevator1");
        build.Template("tunnel_elevator2");
        build.Object("room2tunnel").At({61.5F, 0.0F, 184.5F});
        generator = &build.Add<MTGenerator>();
        for (int kind = 0; kind < 7; ++kind) {
            generator->OBJTunnel.at(kind).name = withTiles ? TileNames[kind] : "";
        }
        generator->elevators = {{"tunnel_elevator1"}, {"tunnel_elevator2"}};
    }

    [[nodiscard]] Transform& room() const { return generator->transform(); }
};

// The first seed from 0 on whose maze has fewer than two elevator cells.
int SeedWithoutTwoElevators()
{
    // The loop has no upper limit and ends at the first seed whose elevator search fails, so it
    // relies on such a seed existing.
    for (int seed = 0;; ++seed) {
        Pcg32 draws(seed);
        if (!TunnelMaze::Generate(draws).elevatorsFound()) {
            return seed;
        }
    }
}

TEST(Tunnels_Generator, TheMazeStandsInTheRoomAsPlanned)
{
    TunnelRoom room(true);
    // The plan comes from its own generator with seed 42, so computing it takes no draws from the
    // global Random that CreateMT uses.
    Pcg32 planDraws(42);
    const TunnelMaze plan = TunnelMaze::Generate(planDraws);
    Random::InitState(42);
    room.generator->CreateMT();

    ASSERT_EQ(room.room().childCount(), static_cast<int>(plan.tiles().size()));
    int elevators = 0;
    for (int index = 0; index < room.room().childCount(); ++index) {
        const Transform& tile = *room.room().GetChild(index);
        const TunnelTile& planned = plan.tiles().at(index);
        SCOPED_TRACE(tile.name());
        EXPECT_EQ(tile.name(), std::string(TileNames[planned.kind]) + "(Clone)");
        // Grid cells are 5.1 units apart in the room's local space: a tile planned at x 3 stands
        // at 15.3.
        EXPECT_NEAR(tile.localPosition().x, static_cast<float>(planned.x) * 5.1F, 1e-4F);
        EXPECT_NEAR(tile.localPosition().z, static_cast<float>(planned.y) * 5.1F, 1e-4F);
        EXPECT_NEAR(Dot(tile.forward(), Euler({0.0F, static_cast<float>(planned.turn), 0.0F}) * Vec3::forward), 1.0F,
                    1e-4F);
        if (planned.kind == TunnelElevator) {
            ASSERT_EQ(tile.childCount(), 1);
            const Transform& elevator = *tile.GetChild(0);
            // The counter goes up before it is used, so the first elevator tile in plan order must
            // hold tunnel_elevator1 and the second tunnel_elevator2.
            EXPECT_EQ(elevator.name(), "tunnel_elevator" + std::to_string(++elevators) + "(Clone)");
            EXPECT_NEAR(Distance(elevator.localPosition(), {5.9F, -2.0F, 0.0F}), 0.0F, 1e-4F);
        }
    }
    EXPECT_EQ(elevators, 2);
}

TEST(Tunnels_Generator, AMazeWithoutTwoElevatorsIsLoggedAndBuilt)
{
    const int seed = SeedWithoutTwoElevators();
    TunnelRoom room(true);
    ScopedLogCapture log;
    Random::InitState(seed);
    room.generator->CreateMT();
    EXPECT_TRUE(log.sink().Contains(LogLevel::Error, "The maintenance tunnels could not be generated properly!"));
    EXPECT_GE(room.room().childCount(), TunnelMaze::MinimumCells);

    // The counterpart: seed 42 gives both elevators, as the first test checks, so the same message
    // must not appear.
    ScopedLogCapture quiet;
    Random::InitState(42);
    TunnelRoom(true).generator->CreateMT();
    EXPECT_FALSE(quiet.sink().Contains("The maintenance tunnels"));
}

// The elevators go into the first two elevator tiles; a third gets none and a fourth starts over.
TEST(Tunnels_Generator, ElevatorsFillTheFirstTwoElevatorTilesThenStartOver)
{
    TunnelRoom room(false);
    for (int index = 1; index <= 4; ++index) {
        room.build.Child("mt_elevator " + std::to_string(index)).Add<LevelObject>();
        room.build.Up();
    }
    ScopedLogCapture log;
    Random::InitState(7);
    room.generator->CreateMT();

    const char* expected[] = {"tunnel_elevator1(Clone)", "tunnel_elevator2(Clone)", nullptr, "tunnel_elevator1(Clone)"};
    ASSERT_EQ(room.room().childCount(), 4);
    for (int index = 0; index < 4; ++index) {
        const Transform& tile = *room.room().GetChild(index);
        SCOPED_TRACE(tile.name());
        if (expected[index] == nullptr) {
            EXPECT_EQ(tile.childCount(), 0);
        } else {
            ASSERT_EQ(tile.childCount(), 1);
            EXPECT_EQ(tile.GetChild(0)->name(), expected[index]);
        }
    }
    // Each missing tile template is reported once, however many of its tiles the maze wanted.
    int missing = 0;
    for (const LogLine& line : log.sink().Lines()) {
        missing += line.text.starts_with("Cant Find: ") ? 1 : 0;
    }
    // Replaying seed 7 gives the kinds the maze asked for, and the set keeps each once, so a maze
    // with ten corners still counts one missing corner template.
    Pcg32 planDraws(7);
    std::set<int> kinds;
    const TunnelMaze plan = TunnelMaze::Generate(planDraws);
    for (const TunnelTile& tile : plan.tiles()) {
        kinds.insert(tile.kind);
    }
    EXPECT_EQ(missing, static_cast<int>(kinds.size()));
}

} // namespace
} // namespace facility
