/*
 * Loads the data folder into a headless engine with real physics and navigation, then builds the
 * tunnel maze and the forest from their templates. BuiltInContent does the shared setup: hooks
 * first, then component types, then the content that uses them. Each test places one room
 * template, runs its generator with seed 42 and walks the resulting child objects. The maze is
 * compared with a plan generated separately, the forest with fixed keys and spawn point names.
 */
#include "game/facility/LevelExtrasContent.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/EngineModules.hpp"
#include "engine/backends/bullet/BulletPhysics.hpp"
#include "engine/backends/recast/RecastNavigation.hpp"
#include "engine/core/Pcg32.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/ContentLoader.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/physics/PhysicsModule.hpp"
#include "game/GameComponents.hpp"
#include "game/facility/ForestGenerator.hpp"
#include "game/facility/LevelBuildCalls.hpp"
#include "game/facility/TunnelMaze.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "game/machinery/DoorScript.hpp"
#include "tests/support/HeadlessEngine.hpp"

namespace facility {
namespace {

// The built-in content, loaded as the game loads it.
struct BuiltInContent {
    test::HeadlessEngine headless;
    // Declared after headless because it is built from its scenes; members are destroyed in
    // reverse order, so physics goes first.
    PhysicsModule physics{headless.scenes(), CreateBulletPhysicsWorld(), CreateRecastNavigationWorld()};

    BuiltInContent()
    {
        headless.engine().AddHooks(physics);
        // The component types must be registered before the loader below runs, since it looks them
        // up in this same registry.
        EXPECT_TRUE(RegisterEngineComponents(headless.engine().components()));
        EXPECT_TRUE(RegisterGameComponents(headless.engine().components()));
        const char* source = std::getenv("FACILITY_SOURCE_DIR");
        ContentLoader loader(headless.scenes(), headless.engine().components());
        const auto problems = loader.LoadFolder(std::filesystem::path(source != nullptr ? source : ".") / "data");
        EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front().Describe());
    }
    // The hooks come off while physics still exists; the destructor body runs before any member is
    // destroyed.
    ~BuiltInContent() { headless.engine().RemoveHooks(physics); }
    BuiltInContent(const BuiltInContent&) = delete;
    BuiltInContent& operator=(const BuiltInContent&) = delete;

    GameObject& Place(const char* name)
    {
        // The result of FindTemplate is dereferenced unchecked, so the name must be one that the
        // data folder provides.
        return headless.scenes().Instantiate(*headless.scenes().FindTemplate(name), {41.0F, 0.0F, 184.5F},
                                             IdentityRotation());
    }
};

// Every tile of the maze is a saved object, so a restored game re-creates the maze, and the two lifts stand in
// the elevator tiles.
TEST(Tunnels_Content, TheTunnelRoomBuildsItsMazeFromSavedTiles)
{
    BuiltInContent content;
    GameObject& room = content.Place("room2tunnel");
    // BuildTunnels takes no seed, so the shared Random state is set just before it. The plan below
    // is drawn from a Pcg32 with the same seed, and the tile counts agree only while both sources
    // yield matching draws.
    Random::InitState(42);
    LevelBuildCalls::BuildTunnels(room);
    content.headless.Step();

    Pcg32 planDraws(42);
    const TunnelMaze plan = TunnelMaze::Generate(planDraws);
    const Transform* tunnels = room.transform().Find("Tunnels");
    ASSERT_NE(tunnels, nullptr);
    ASSERT_EQ(tunnels->childCount(), static_cast<int>(plan.tiles().size()));
    int lifts = 0;
    for (const Transform* tile : tunnels->children()) {
        const auto* saved = tile->gameObject().GetComponent<LevelObject>();
        ASSERT_NE(saved, nullptr) << tile->name();
        EXPECT_EQ(saved->ObjectID, tile->name());
        for (const Transform* inside : tile->children()) {
            // Only direct children of a tile that carry their own LevelObject count as lifts;
            // other parts of the tile add 0.
            lifts += inside->gameObject().GetComponent<LevelObject>() != nullptr ? 1 : 0;
        }
    }
    EXPECT_EQ(lifts, 2);
}

TEST(Forest_Content, TheForestStandsWithItsTwoKeyedDoors)
{
    BuiltInContent content;
    auto* forest = content.Place("Forest").GetComponent<ForestGenerator>();
    ASSERT_NE(forest, nullptr);
    forest->Generate(42);
    std::vector<int> keys;
    std::vector<std::string> spawnPoints;
    int details = 0;
    for (const Transform* child : forest->forest.Forest_Pivot->children()) {
        // A child with a DoorScript somewhere below it counts as a door; the children of any other
        // object are added up as details.
        if (const auto* door = child->gameObject().GetComponentInChildren<DoorScript>(true)) {
            keys.push_back(door->key);
            for (const Transform* part : child->children()) {
                if (part->name().starts_with("VYR860SpawnPoint")) {
                    spawnPoints.push_back(part->name());
                }
            }
        } else {
            details += child->childCount();
        }
    }
    // The order matters as well as the values: the door with key 3 comes first among the children
    // and brings VYR860SpawnPoint2, then key 2 brings VYR860SpawnPoint1.
    EXPECT_EQ(keys, (std::vector<int>{3, 2}));
    EXPECT_EQ(spawnPoints, (std::vector<std::string>{"VYR860SpawnPoint2", "VYR860SpawnPoint1"}));
    EXPECT_GT(details, 100);
}

} // namespace
} // namespace facility
