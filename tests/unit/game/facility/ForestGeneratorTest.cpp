/*
 * Runs the forest generator in a headless engine with a physics world and checks the scene it
 * leaves behind. ForestScene registers the templates that are looked up by name; Generate(seed)
 * then builds a pivot whose children are the tiles, with their details, and the two doors. The
 * tests compare two runs with one seed, inspect details and doors, count reports of an absent
 * template, and compare the dressing with one planned again with a ray for each sample point. That
 * last comparison depends on taking draws from the shared Random in the generator's own order:
 * grid first, then tile by tile.
 */
#include "game/facility/ForestGenerator.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/backends/bullet/BulletPhysics.hpp"
#include "engine/backends/recast/RecastNavigation.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Pcg32.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/physics/Physics.hpp"
#include "engine/services/physics/PhysicsModule.hpp"
#include "engine/services/physics/SphereCollider.hpp"
#include "game/facility/ForestDetails.hpp"
#include "game/machinery/DoorScript.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/SceneBuilder.hpp"

namespace facility {
namespace {

// Gives the "Ground" child of a tile template its collider.
using GroundMaker = std::function<void(test::SceneBuilder&)>;

BoxCollider& FlatGround(test::SceneBuilder& build)
{
    // The box spans y 5 to 6 and is as wide as the 19.5 spacing between tile columns.
    auto& ground = build.Add<BoxCollider>();
    ground.SetCenter({0.0F, 5.5F, 0.0F});
    ground.SetSize({19.5F, 1.0F, 19.5F});
    return ground;
}

// A forest with ground tiles (by default with their top at height 6), details whose colliders start switched off,
// and a stranger's box at the origin a unit above the ground.
struct ForestScene {
    test::HeadlessEngine headless;
    PhysicsModule physics{headless.scenes(), CreateBulletPhysicsWorld(), CreateRecastNavigationWorld()};
    test::SceneBuilder build{headless.scenes()};
    ForestGenerator* generator = nullptr;

    explicit ForestScene(const GroundMaker& ground = FlatGround)
    {
        headless.engine().AddHooks(physics);
        for (int kind = 0; kind < 5; ++kind) {
            build.Template("forest_tile" + std::to_string(kind)).Child("Ground");
            ground(build);
        }
        // Switched off here, so that finding it on in a placed tree shows that the generator
        // enabled it.
        build.Template("forest_tree").Add<BoxCollider>().SetEnabled(false);
        build.Template("forest_grass");
        build.Template("forest_twig");
        build.Template("forest_door").Add<DoorScript>();
        // Hangs under the door template; the tests look for it on the placed doors with a 1 or 2
        // added to its name.
        build.Child("VYR860SpawnPoint");
        auto& stranger = build.Object("Stranger").Add<BoxCollider>();
        // Spans y 6 to 7 and 15 units to each side, more than a tile's 9.75, so a ray falling on a
        // tile at the origin meets this box before the tile's ground.
        stranger.SetCenter({0.0F, 6.5F, 0.0F});
        stranger.SetSize({30.0F, 1.0F, 30.0F});
        build.Object("Forest").At({500.0F, 0.0F, 0.0F});
        generator = &build.Add<ForestGenerator>();
        generator->parent = Handle<Transform>(&generator->transform());
        generator->TileMesh = {
            {"forest_tile0"}, {"forest_tile1"}, {"forest_tile2"}, {"forest_tile3"}, {"forest_tile4"}};
        // The position in the list is the mesh number, by which a test below replaces the twig
        // entry, so the empty third entry keeps twig and door in their places.
        generator->DetailMesh = {{"forest_tree"}, {"forest_grass"}, {}, {"forest_twig"}, {"forest_door"}};
    }
    // The module must leave the engine's hooks while both still exist; the members are destroyed
    // after this body.
    ~ForestScene() { headless.engine().RemoveHooks(physics); }
    ForestScene(const ForestScene&) = delete;
    ForestScene& operator=(const ForestScene&) = delete;

    // Use it after Generate, and fetch it again after each run, since a second Generate makes a
    // new pivot.
    [[nodiscard]] Transform& pivot() const { return *generator->forest.Forest_Pivot.Get(); }
};

struct Placed {
    std::string name;
    Vector3 position;

    friend bool operator==(const Placed&, const Placed&) = default;
};

// Walks depth first and appends each parent before its children, so equal lists mean equal order
// too. The starting transform is left out, which keeps the differing pivot names Forest_1 and
// Forest_2 out of the comparison.
void Collect(const Transform& at, std::vector<Placed>& placed)
{
    for (const Transform* child : at.children()) {
        placed.push_back({child->name(), child->position()});
        Collect(*child, placed);
    }
}

TEST(Forest_Generator, TheSeedAloneDecidesTheForest)
{
    ForestScene scene;
    Random::InitState(1);
    scene.generator->Generate(42);
    EXPECT_EQ(scene.pivot().name(), "Forest_1");
    std::vector<Placed> first;
    Collect(scene.pivot(), first);

    // Moves the shared random stream on, so the second run would differ if Generate carried on
    // from it instead of starting from its seed.
    for (int draw = 0; draw < 17; ++draw) {
        Random::Range(0, 10);
    }
    scene.generator->Generate(42);
    EXPECT_EQ(scene.pivot().name(), "Forest_2");
    std::vector<Placed> second;
    Collect(scene.pivot(), second);
    EXPECT_EQ(first, second);
    // A separate source with the same seed gives the same grid, so the grid takes the first draws
    // after seeding.
    Pcg32 seeded(42);
    EXPECT_EQ(scene.generator->forest.grid.grid(), ForestGrid::Generate(seeded).grid());
}

TEST(Forest_Generator, TilesAreDressedFromTheirOwnGroundAndDoorsGetTheirKeys)
{
    ForestScene scene;
    scene.generator->Generate(42);
    int trees = 0;
    for (const Transform* tile : scene.pivot().children()) {
        for (const Transform* detail : tile->children()) {
            if (detail->name() != "forest_tree(Clone)") {
                continue;
            }
            ++trees;
            // Only the tile's own ground catches the rays, never the stranger's box a unit higher.
            EXPECT_NEAR(detail->localPosition().y, 6.0F, 1e-3F);
            EXPECT_LE(std::abs(detail->localPosition().x), 9.76F);
            // The four are twigs: with the twig template absent, the next test finds none.
            EXPECT_EQ(detail->childCount(), 4);
            EXPECT_TRUE(detail->gameObject().GetComponent<BoxCollider>()->enabled());
        }
    }
    EXPECT_GT(trees, 0);

    const Vector3 origin = scene.generator->transform().position();
    std::vector<DoorScript*> doors;
    for (const Transform* child : scene.pivot().children()) {
        if (auto* door = child->gameObject().GetComponent<DoorScript>()) {
            doors.push_back(door);
        }
    }
    ASSERT_EQ(doors.size(), 2U);
    const ForestGrid& grid = scene.generator->forest.grid;
    EXPECT_EQ(doors[0]->key, 3);
    // The doors stand half a tile inward from the end rows: 0.5 * 19.5 = 9.75 and 8.5 * 19.5 =
    // 165.75.
    EXPECT_NEAR(Distance(doors[0]->transform().position(),
                         origin + Vector3(19.5F * static_cast<float>(grid.firstDoorColumn()), 0.0F, 9.75F)),
                0.0F, 1e-3F);
    // The numbers cross: the first door carries spawn point 2 and the second carries 1.
    EXPECT_NE(doors[0]->transform().Find("VYR860SpawnPoint2"), nullptr);
    EXPECT_EQ(doors[1]->key, 2);
    EXPECT_NEAR(Distance(doors[1]->transform().position(),
                         origin + Vector3(19.5F * static_cast<float>(grid.secondDoorColumn()), 0.0F, 165.75F)),
                0.0F, 1e-3F);
    EXPECT_NE(doors[1]->transform().Find("VYR860SpawnPoint1"), nullptr);
}

TEST(Forest_Generator, AMissingDetailIsReportedOncePerForestAndLeftOut)
{
    ScopedLogCapture log;
    ForestScene scene;
    scene.generator->DetailMesh[ForestDetails::SmallDetail] = {"forest_twig_missing"};
    // Counts over the whole captured log, so the number is a running total: 1 after the first
    // forest, 2 after the second.
    const auto reports = [&log] {
        const std::vector<LogLine> lines = log.sink().Lines();
        return std::count_if(lines.begin(), lines.end(),
                             [](const LogLine& line) { return line.text == "Cant Find: forest_twig_missing"; });
    };
    scene.generator->Generate(42);
    EXPECT_EQ(reports(), 1);
    int trees = 0;
    for (const Transform* tile : scene.pivot().children()) {
        for (const Transform* detail : tile->children()) {
            EXPECT_EQ(detail->name().find("forest_twig"), std::string::npos);
            if (detail->name() == "forest_tree(Clone)") {
                ++trees;
                EXPECT_EQ(detail->childCount(), 0);
            }
        }
    }
    EXPECT_GT(trees, 0);
    scene.generator->Generate(42);
    EXPECT_EQ(reports(), 2);
}

// What a tile's dressing would be if every sample point cast its ray: the tile is made again where it is dressed,
// and the first hit on it below each point is its ground.
std::vector<ForestDetail> DressingOfEveryRay(SceneManager& scenes, const GameObject& tileTemplate)
{
    GameObject& tile = scenes.Instantiate(tileTemplate);
    const Vector3 at = tile.transform().position();
    const Physics& physics = scenes.services().Get<Physics>();
    const auto ground = [&](const Vector3& point) -> std::optional<Vector3> {
        std::array<Physics::RaycastHit, 16> hits;
        const std::size_t count = physics.RaycastAll(at + point, -Vec3::up, hits, ForestDetails::RayLength);
        // Hits on other objects, such as the stranger's box, are passed over. Taking the first
        // match as the ground relies on the hits being sorted nearest first.
        for (std::size_t index = 0; index < count; ++index) {
            const Collider* collider = hits.at(index).collider.Get();
            if (collider != nullptr && collider->transform().IsChildOf(tile.transform())) {
                return hits.at(index).point - at;
            }
        }
        return std::nullopt;
    };
    // Draws from the shared stream, so it must run once for each tile and in tile order to stay in
    // step with the generator.
    std::vector<ForestDetail> details = ForestDetails::Plan(Random::Shared().Source(), ground);
    // Out of the way of the next tile's rays at once.
    tile.SetActive(false);
    scenes.Destroy(tile);
    return details;
}

// Rays that cannot reach a tile's colliders are left out; that must never change what a tile is dressed with,
// whatever the shape of its ground.
TEST(Forest_Generator, TilesAreDressedAsIfEveryPointCastItsRay)
{
    struct Case {
        const char* name;
        GroundMaker ground;
    };
    const Case cases[] = {
        {"a flat ground", FlatGround},
        {"a ground whose sides run through columns of sample points",
         [](test::SceneBuilder& build) {
             // The sample points of g = 10 and g = 20 lie at x = -8.333 and x = 8.333.
             const float side = 20.0F * ForestDetails::SampleStep - 25.0F;
             // With side = 8.333 the box's edges lie on the two sample columns named above, where
             // a ray just grazes the ground.
             auto& ground = build.Add<BoxCollider>();
             ground.SetCenter({0.0F, 5.5F, 0.0F});
             ground.SetSize({2.0F * side, 1.0F, 12.0F});
         }},
        {"a ground turned and tilted",
         [](test::SceneBuilder& build) {
             FlatGround(build).transform().SetLocalRotation(Euler(Vector3(12.0F, 45.0F, 0.0F)));
         }},
        {"a mound",
         [](test::SceneBuilder& build) {
             auto& ground = build.Add<SphereCollider>();
             // The top is at -1 + 7.5 = 6.5 and the height falls off towards the sides.
             ground.SetCenter({0.0F, -1.0F, 0.0F});
             ground.SetRadius(7.5F);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForestScene scene(c.ground);
        scene.generator->Generate(42);
        const std::vector<ForestTile> tiles = scene.generator->forest.grid.Tiles();
        Random::InitState(42);
        // The grid is thrown away; making it uses up the draws that Generate(42) spent on its own
        // grid, so the dressing below starts at the same point of the stream.
        ForestGrid::Generate(Random::Shared().Source());
        std::size_t placed = 0;
        for (std::size_t t = 0; t < tiles.size(); ++t) {
            const GameObject* original =
                scene.headless.scenes().FindTemplate("forest_tile" + std::to_string(tiles[t].kind));
            ASSERT_NE(original, nullptr);
            const std::vector<ForestDetail> expected = DressingOfEveryRay(scene.headless.scenes(), *original);
            std::vector<ForestDetail> dressed;
            // The pivot's children begin with the tiles in the order of Tiles(), so index t finds
            // the same tile. Names absent from the map, such as Ground, are skipped, and twigs
            // under a tree are not compared.
            for (const Transform* child : scene.pivot().children()[t]->children()) {
                static const std::map<std::string, int> meshes = {{"forest_tree(Clone)", ForestDetails::LargeDetail},
                                                                  {"forest_grass(Clone)", ForestDetails::GroundDetail},
                                                                  {"forest_twig(Clone)", ForestDetails::SmallDetail}};
                if (const auto mesh = meshes.find(child->name()); mesh != meshes.end()) {
                    dressed.push_back({mesh->second, child->localPosition(), child->localScale(), 0, 0, {}});
                }
            }
            // Ends the test on a mismatch, because expected[d] below could run past the end.
            ASSERT_EQ(dressed.size(), expected.size()) << "tile " << t;
            for (std::size_t d = 0; d < dressed.size(); ++d) {
                EXPECT_EQ(dressed[d].mesh, expected[d].mesh) << "tile " << t << " detail " << d;
                EXPECT_EQ(dressed[d].position, expected[d].position) << "tile " << t << " detail " << d;
                EXPECT_EQ(dressed[d].scale, expected[d].scale) << "tile " << t << " detail " << d;
            }
            placed += dressed.size();
        }
        // Keeps a case from passing with nothing compared.
        EXPECT_GT(placed, 0U);
    }
}

} // namespace
} // namespace facility
