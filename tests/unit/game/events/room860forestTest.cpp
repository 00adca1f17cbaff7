/*
 * Places two spawn points at x = -10 and x = 10, puts the player somewhere else in each table row,
 * and checks that spawnMonster moves the inactive monster to the farther point and activates it.
 */
#include "game/events/room860forest.hpp"

#include <gtest/gtest.h>

#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/SceneBuilder.hpp"

namespace facility {
namespace {

TEST(RoomEvent_room860forest, TheMonsterComesAtTheSpawnPointFartherFromThePlayer)
{
    struct Case {
        const char* name;
        Vector3 player;
        Vector3 expected;
    };
    // With the player at x = -8 the points are 2 and 18 away, so the second wins; from (0, 0, 5)
    // both are equally far and the first is kept.
    const Case cases[] = {
        {"player near the first door", {-8.0F, 0.0F, 0.0F}, {10.0F, 0.0F, 0.0F}},
        {"player near the second door", {8.0F, 0.0F, 0.0F}, {-10.0F, 0.0F, 0.0F}},
        {"a tie takes the first", {0.0F, 0.0F, 5.0F}, {-10.0F, 0.0F, 0.0F}},
    };
    for (const Case& c : cases) {
        test::HeadlessEngine engine;
        test::SceneBuilder build(engine.scenes());
        build.Object("VYR860SpawnPoint1").At({-10.0F, 0.0F, 0.0F});
        build.Object("VYR860SpawnPoint2").At({10.0F, 0.0F, 0.0F});
        build.Object("FPSController").Tag("Player").At(c.player);
        build.Object("Forest");
        auto& forest = build.Add<room860forest>();
        build.Child("860").Inactive();
        forest.forestMonster = build.current();
        engine.Step();

        forest.spawnMonster();

        EXPECT_EQ(forest.forestMonster->transform().position(), c.expected) << c.name;
        EXPECT_TRUE(forest.forestMonster->activeSelf()) << c.name;
    }
}

} // namespace
} // namespace facility
