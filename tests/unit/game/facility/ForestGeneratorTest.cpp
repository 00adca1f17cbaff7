#include "game/facility/ForestGenerator.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/backends/bullet/BulletPhysics.hpp"
#include "engine/backends/recast/RecastNavigation.hpp"
#include "engine/core/Pcg32.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/physics/PhysicsModule.hpp"
#include "game/machinery/DoorScript.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/SceneBuilder.hpp"

namespace facility {
namespace {

// A forest with ground tiles whose top lies at height 6, details whose colliders start switched off, and a
// stranger's box at the origin a unit above the ground.
struct ForestScene {
    test::HeadlessEngine headless;
    PhysicsModule physics{headless.scenes(), CreateBulletPhysicsWorld(), CreateRecastNavigationWorld()};
    test::SceneBuilder build{headless.scenes()};
    ForestGenerator* generator = nullptr;

    ForestScene()
    {
        headless.engine().AddHooks(physics);
        for (int kind = 0; kind < 5; ++kind) {
            build.Template("forest_tile" + std::to_string(kind)).Child("Ground");
            auto& ground = build.Add<BoxCollider>();
            ground.SetCenter({0.0F, 5.5F, 0.0F});
            ground.SetSize({19.5F, 1.0F, 19.5F});
        }
        build.Template("forest_tree").Add<BoxCollider>().SetEnabled(false);
        build.Template("forest_grass");
        build.Template("forest_twig");
        build.Template("forest_door").Add<DoorScript>();
        build.Child("VYR860SpawnPoint");
        auto& stranger = build.Object("Stranger").Add<BoxCollider>();
        stranger.SetCenter({0.0F, 6.5F, 0.0F});
        stranger.SetSize({30.0F, 1.0F, 30.0F});
        build.Object("Forest").At({500.0F, 0.0F, 0.0F});
        generator = &build.Add<ForestGenerator>();
        generator->parent = Handle<Transform>(&generator->transform());
        generator->TileMesh = {
            {"forest_tile0"}, {"forest_tile1"}, {"forest_tile2"}, {"forest_tile3"}, {"forest_tile4"}};
        generator->DetailMesh = {{"forest_tree"}, {"forest_grass"}, {}, {"forest_twig"}, {"forest_door"}};
    }
    ~ForestScene() { headless.engine().RemoveHooks(physics); }
    ForestScene(const ForestScene&) = delete;
    ForestScene& operator=(const ForestScene&) = delete;

    [[nodiscard]] Transform& pivot() const { return *generator->forest.Forest_Pivot.Get(); }
};

struct Placed {
    std::string name;
    Vector3 position;

    friend bool operator==(const Placed&, const Placed&) = default;
};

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

    for (int draw = 0; draw < 17; ++draw) {
        Random::Range(0, 10);
    }
    scene.generator->Generate(42);
    EXPECT_EQ(scene.pivot().name(), "Forest_2");
    std::vector<Placed> second;
    Collect(scene.pivot(), second);
    EXPECT_EQ(first, second);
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
    EXPECT_NEAR(Distance(doors[0]->transform().position(),
                         origin + Vector3(19.5F * static_cast<float>(grid.firstDoorColumn()), 0.0F, 9.75F)),
                0.0F, 1e-3F);
    EXPECT_NE(doors[0]->transform().Find("VYR860SpawnPoint2"), nullptr);
    EXPECT_EQ(doors[1]->key, 2);
    EXPECT_NEAR(Distance(doors[1]->transform().position(),
                         origin + Vector3(19.5F * static_cast<float>(grid.secondDoorColumn()), 0.0F, 165.75F)),
                0.0F, 1e-3F);
    EXPECT_NE(doors[1]->transform().Find("VYR860SpawnPoint1"), nullptr);
}

} // namespace
} // namespace facility
