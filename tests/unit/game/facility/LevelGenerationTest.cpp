/*
 * Tests the random walk that lays out the rooms of one zone, and the cell objects it spawns for
 * them. Walk builds a small scene and steps it once, after which the generator's rooms map and the
 * MapSpriteSelector cells can be read. The tests compare the two: repeatability per seed, the cap
 * set by the grid, door flags between neighbours, and the start cell. The last two let time run
 * on, because two seconds after the start the layout is turned to the ground, its zone is hidden
 * and the generator component is gone.
 */
#include "game/facility/LevelGeneration.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/scene/SceneManager.hpp"
#include "game/facility/MapSpriteSelector.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/SceneBuilder.hpp"

namespace facility {
namespace {

// A hub with the seed, the cell template, and one generator of light containment below its zone root.
struct Walk {
    // The members below refer to one another in this order: scenes comes from headless, and build
    // from scenes.
    test::HeadlessEngine headless;
    SceneManager& scenes = headless.scenes();
    test::SceneBuilder build{scenes};
    LevelGeneration* generator = nullptr;
    GameObject* zoneRoot = nullptr;

    Walk(int seed, const Vector2& world, int count)
    {
        // The hub holds the seed and must stand before the step at the end of the constructor, in
        // which the walk runs.
        build.Object("Hub").Tag("Rooms").Add<RoomTemplates>().GeneratorSeed = seed;
        // The template's selector is switched off, while the spawned cells are expected to have
        // theirs switched on.
        build.Template("Cell").Add<MapSpriteSelector>().SetEnabled(false);
        zoneRoot = &build.Object("LightZone").Tag("RoomsLCZ").current();
        build.Child("Generator");
        generator = &build.Add<LevelGeneration>();
        generator->worldSize = world;
        generator->numberOfRooms = count;
        generator->roomWhiteObj = {"Cell"};
        generator->zone = 1;
        // The fields above must be set before this first step; the rooms and cells exist once it
        // returns.
        headless.Step();
    }

    [[nodiscard]] std::vector<MapSpriteSelector*> Cells() const
    {
        // The argument includes inactive objects. Without it the cells could not be counted after
        // their zone root is hidden.
        return scenes.FindObjectsOfType<MapSpriteSelector>(true);
    }
};

using CellState = std::tuple<int, int, bool, bool, bool, bool, int, float, float>;

// Flattens a layout into tuples that compare with a single ==. The door flags and type come from
// the rooms map in key order, the last two fields from the cell objects.
std::vector<CellState> StateOf(const LevelGeneration& generator, const std::vector<MapSpriteSelector*>& cells)
{
    std::vector<CellState> state;
    for (const auto& [index, room] : generator.rooms) {
        state.emplace_back(index.first, index.second, room.doorTop, room.doorBot, room.doorLeft, room.doorRight,
                           room.type, 0.0F, 0.0F);
    }
    // Cell i is matched to the i-th room of the map. If the counts differ, the surplus rooms keep
    // position 0, 0.
    for (std::size_t i = 0; i < cells.size() && i < state.size(); ++i) {
        std::get<7>(state[i]) = cells[i]->transform().position().x;
        std::get<8>(state[i]) = cells[i]->transform().position().y;
    }
    return state;
}

TEST(Layout_RandomWalk, TheSameSeedAndFieldsGiveTheSameCellsFlagsAndPositions)
{
    const Walk first(42, {5.0F, 5.0F}, 20);
    const Walk second(42, {5.0F, 5.0F}, 20);
    const Walk other(43, {5.0F, 5.0F}, 20);

    const auto state = StateOf(*first.generator, first.Cells());
    // Checked first so that two empty layouts cannot pass as equal.
    ASSERT_EQ(state.size(), 20U);
    EXPECT_EQ(state, StateOf(*second.generator, second.Cells()));
    EXPECT_NE(state, StateOf(*other.generator, other.Cells())) << "the hub's seed decides the walk";
}

TEST(Layout_RandomWalk, TheCountNeverExceedsTheCellsOfTheRoundedGrid)
{
    struct Case {
        const char* name;
        Vector2 world;
        int asked;
        int cells;
    };
    // The world size is a half extent: each side is rounded and then doubled. For {2.6, 1.2} that
    // gives 3 and 1, so 6 by 2 or 12 cells. For {2.5, 1.5} both halves round to 2, so 4 by 4 or
    // 16. For {0.2, 4.0} the first side rounds to 0, which leaves no cells but the start.
    const Case cases[] = {
        {"a 4 by 4 grid holds 16", {2.0F, 2.0F}, 40, 16},
        {"a fractional size caps by the rounded grid", {1.4F, 1.4F}, 40, 4},
        {"halves round to even", {2.5F, 1.5F}, 40, 16},
        {"mixed sizes", {2.6F, 1.2F}, 40, 12},
        {"a count inside the grid is kept", {3.0F, 3.0F}, 5, 5},
        {"a grid of no cells keeps the start cell only", {0.2F, 4.0F}, 40, 1},
    };
    for (const Case& test : cases) {
        const Walk walk(7, test.world, test.asked);
        EXPECT_EQ(static_cast<int>(walk.generator->rooms.size()), test.cells) << test.name;
        for (const auto& [index, room] : walk.generator->rooms) {
            // The start cell exists even in a grid of no cells, where no index is below 2 * 0, so
            // it is left out of the range check.
            if (room.type == 1) {
                continue;
            }
            EXPECT_GE(index.first, 0) << test.name;
            EXPECT_LT(index.first, 2 * walk.generator->gridSizeX) << test.name;
            EXPECT_GE(index.second, 0) << test.name;
            EXPECT_LT(index.second, 2 * walk.generator->gridSizeY) << test.name;
        }
    }
}

// Asking for 40 rooms in a grid of 16 fills it completely, so the flags follow from the index
// alone: cell 0,2 has no left door, and cell 3,3 has neither a right nor a top one.
TEST(Layout_RandomWalk, AFullGridJoinsEveryNeighbourAndNoCellOpensTowardTheEdge)
{
    const Walk walk(3, {2.0F, 2.0F}, 40);
    ASSERT_EQ(walk.generator->rooms.size(), 16U);
    for (const auto& [index, room] : walk.generator->rooms) {
        const auto [x, y] = index;
        const std::string where = std::to_string(x) + "," + std::to_string(y);
        EXPECT_EQ(room.doorLeft, x > 0) << where;
        EXPECT_EQ(room.doorRight, x < 3) << where;
        EXPECT_EQ(room.doorBot, y > 0) << where;
        EXPECT_EQ(room.doorTop, y < 3) << where;
    }
}

TEST(Layout_RandomWalk, FlagsJoinOccupiedNeighboursAndTheCellsCarryThem)
{
    // 25 rooms in a 12 by 12 grid leave gaps, so here the flags depend on which neighbours are
    // occupied.
    const Walk walk(11, {6.0F, 6.0F}, 25);
    const auto& rooms = walk.generator->rooms;
    for (const auto& [index, room] : rooms) {
        const auto [x, y] = index;
        EXPECT_EQ(room.doorLeft, rooms.contains({x - 1, y}));
        EXPECT_EQ(room.doorRight, rooms.contains({x + 1, y}));
        EXPECT_EQ(room.doorBot, rooms.contains({x, y - 1}));
        EXPECT_EQ(room.doorTop, rooms.contains({x, y + 1}));
    }
    const auto cells = walk.Cells();
    // The loop below advances both sequences together, so equal sizes are needed to keep the
    // iterator inside the map.
    ASSERT_EQ(cells.size(), rooms.size());
    auto room = rooms.begin();
    for (const MapSpriteSelector* cell : cells) {
        const Room& record = (room++)->second;
        EXPECT_TRUE(cell->enabled());
        EXPECT_EQ(cell->zone, 1);
        EXPECT_EQ(cell->type, record.type);
        // The selector's up, down, left and right line up with top, bottom, left and right of the
        // room record.
        EXPECT_EQ(std::tie(cell->up, cell->down, cell->left, cell->right),
                  std::tie(record.doorTop, record.doorBot, record.doorLeft, record.doorRight));
        EXPECT_EQ(&cell->transform().parent()->gameObject(), &walk.generator->gameObject());
        // Before the turn the layout stands upright in the x-y plane with a pitch of 20.48, so
        // grid position (1, -2) belongs at (20.48, -40.96, 0).
        const Vector3 expected{record.gridPos.x * 20.48F, record.gridPos.y * 20.48F, 0.0F};
        EXPECT_NEAR(glm::distance(cell->transform().position(), expected), 0.0F, 1e-3F);
    }
}

TEST(Layout_RandomWalk, TheStartCellIsTheOnlyOneOfType1AtTheGridCentreAndTheOrigin)
{
    const Walk walk(5, {4.0F, 3.0F}, 12);
    int starts = 0;
    for (const auto& [index, room] : walk.generator->rooms) {
        if (room.type == 1) {
            ++starts;
            // The start index equals the half extents of the 8 by 6 grid, while its gridPos counts
            // from the centre and is therefore zero.
            EXPECT_EQ(index, std::make_pair(4, 3));
            EXPECT_EQ(room.gridPos, Vector2(0.0F, 0.0F));
        }
    }
    EXPECT_EQ(starts, 1);
    for (const MapSpriteSelector* cell : walk.Cells()) {
        // The equality works both ways: the start cell lies at the origin, and no other cell does.
        EXPECT_EQ(cell->type == 1, cell->transform().position() == Vector3(0.0F));
    }
    EXPECT_EQ(walk.generator->takenPositions.back(), Vector2(0.0F, 0.0F)) << "the newest cells come first";
}

TEST(Layout_RandomWalk, TwoSecondsAfterTheStartTheLayoutLiesOnTheGroundAndItsZoneIsHidden)
{
    Walk walk(9, {4.0F, 4.0F}, 10);
    GameObject& generatorObject = walk.generator->gameObject();
    const auto cells = walk.Cells();
    // Read now because the generator component is removed at two seconds, and walk.generator must
    // not be used after that.
    const Vector2 lastCell = walk.generator->takenPositions.front();

    // Just short of two seconds nothing has changed yet; the 0.2 seconds that follow carry the
    // scene past the mark.
    walk.headless.RunFor(1.9);
    EXPECT_TRUE(walk.zoneRoot->activeSelf());
    EXPECT_NE(generatorObject.GetComponent<LevelGeneration>(), nullptr);

    walk.headless.RunFor(0.2);
    const Quaternion turned = generatorObject.transform().rotation();
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(turned, Euler(90.0F, 0.0F, 0.0F))), 1.0F, 1e-5F);
    EXPECT_FALSE(walk.zoneRoot->activeSelf());
    EXPECT_EQ(generatorObject.GetComponent<LevelGeneration>(), nullptr);
    EXPECT_EQ(walk.Cells().size(), cells.size()) << "the cells and their rooms stay";
    bool foundLast = false;
    for (const MapSpriteSelector* cell : cells) {
        // A quarter turn about x sends the old y axis to z: a cell at grid position (2, 3) ends at
        // (40.96, 0, 61.44).
        const Vector3 ground{lastCell.x * 20.48F, 0.0F, lastCell.y * 20.48F};
        foundLast = foundLast || glm::distance(cell->transform().position(), ground) < 1e-3F;
    }
    EXPECT_TRUE(foundLast) << "a cell at (x, y) ends at (x, 0, y) times the pitch";
}

TEST(Layout_RandomWalk, OneRoomOnlyLeavesTheLayoutUnturnedAndItsZoneShown)
{
    Walk walk(9, {4.0F, 4.0F}, 1);
    // Three seconds is well past the two-second mark, so the turn and the hiding have been skipped
    // and are not merely late.
    walk.headless.RunFor(3.0);
    EXPECT_EQ(walk.generator->rooms.size(), 1U);
    EXPECT_EQ(walk.generator->transform().rotation(), IdentityRotation());
    EXPECT_TRUE(walk.zoneRoot->activeSelf());
    EXPECT_NE(walk.zoneRoot->GetComponentInChildren<LevelGeneration>(), nullptr);
}

} // namespace
} // namespace facility
