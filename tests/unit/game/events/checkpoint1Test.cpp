/*
 * Drives the "checkpoint1" event in a headless world and checks its one-time wave: the state goes
 * from 0 to 1, one achievement is granted, and the figure and the event are later removed.
 * PlaceCheckpoint builds a room and hands back pointers into the scene, while Checkpoints holds
 * the world and the object that records grants. The tests force the mesh's visibility by hand, so
 * elapsed time and being seen can be varied separately.
 */
#include "game/events/checkpoint1.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/render/SkinnedMeshRenderer.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "tests/unit/engine/services/DisplayWorld.hpp"
#include "tests/unit/game/events/EventStandIns.hpp"

namespace facility {
namespace {

struct Checkpoint {
    LevelObject* level = nullptr;
    GameObject* figure = nullptr;
    SkinnedMeshRenderer* mesh = nullptr;
};

// A "checkpoint1" room as the level places it, with its figure and its event below it.
Checkpoint PlaceCheckpoint(test::SceneBuilder& build, int eventState)
{
    Checkpoint placed;
    build.Object("checkpoint1(Clone)").Tag("checkpoint1");
    placed.level = &build.Add<LevelObject>();
    placed.level->EventState = eventState;
    build.Child("VYR1048");
    placed.figure = &build.current();
    placed.mesh = &build.Add<SkinnedMeshRenderer>();
    // Starts the figure as seen wherever the cameras are, so it can only count as unseen once a
    // test forces it hidden.
    placed.mesh->SetVisibilityOverride(VisibilityOverride::ForceVisible);
    build.Up().Child("Event");
    auto& event = build.Add<checkpoint1>();
    event.lo = *placed.level;
    event.vyr1048 = *placed.figure;
    return placed;
}

struct Checkpoints {
    test::DisplayWorld world;
    // Built through world, so world has to stay declared above it: members are initialized in
    // declaration order.
    test::GrantedAchievements* achievements = &world.build.Object("Achievements").Add<test::GrantedAchievements>();
};

TEST(RoomEvent_checkpoint1, OnlyTheFirstCheckpointToStartWavesAndGrantsTheAchievement)
{
    Checkpoints map;
    const Checkpoint first = PlaceCheckpoint(map.world.build, 0);
    const Checkpoint second = PlaceCheckpoint(map.world.build, 0);
    map.world.Step();
    map.world.Step();

    EXPECT_EQ(map.achievements->granted, std::vector<std::string>{"1048"});
    EXPECT_EQ(first.level->EventState, 1);
    EXPECT_EQ(second.level->EventState, 1);
    EXPECT_NE(map.world.scenes().FindObjectOfType<checkpoint1>(), nullptr);
    // Passing true also counts inactive objects, so a size of 1 means the second event was removed
    // and not merely switched off.
    EXPECT_EQ(map.world.scenes().FindObjectsOfType<checkpoint1>(true).size(), 1U);
    EXPECT_EQ(map.world.scenes().FindObjectsOfType<SkinnedMeshRenderer>(true).size(), 1U)
        << "the second figure goes at once";
}

TEST(RoomEvent_checkpoint1, ARestoredCheckpointAfterItsWaveShowsNoFigureAndGrantsNothing)
{
    Checkpoints map;
    PlaceCheckpoint(map.world.build, 1);
    map.world.Step();
    map.world.Step();
    EXPECT_TRUE(map.achievements->granted.empty());
    EXPECT_EQ(map.world.scenes().FindObjectOfType<SkinnedMeshRenderer>(true), nullptr);
    EXPECT_EQ(map.world.scenes().FindObjectOfType<checkpoint1>(true), nullptr);
}

TEST(RoomEvent_checkpoint1, AfterTheWaveTheFigureGoesOnceNoCameraSeesIt)
{
    Checkpoints map;
    const Checkpoint room = PlaceCheckpoint(map.world.build, 0);
    map.world.Step();
    map.world.headless.RunFor(6.9);
    // Hidden at about 6.9 s and still there at about 6.95 s: being unseen does not remove the
    // figure while the wave runs. After another second in view only its visibility keeps it, and
    // once hidden it has to go within 0.1 s.
    room.mesh->SetVisibilityOverride(VisibilityOverride::ForceHidden);
    map.world.headless.RunFor(0.05);
    EXPECT_NE(map.world.scenes().FindObjectOfType<SkinnedMeshRenderer>(), nullptr) << "the wave is not over yet";

    room.mesh->SetVisibilityOverride(VisibilityOverride::ForceVisible);
    map.world.headless.RunFor(1.0);
    EXPECT_NE(map.world.scenes().FindObjectOfType<SkinnedMeshRenderer>(), nullptr) << "still seen";
    room.mesh->SetVisibilityOverride(VisibilityOverride::ForceHidden);
    map.world.headless.RunFor(0.1);
    EXPECT_EQ(map.world.scenes().FindObjectOfType<SkinnedMeshRenderer>(true), nullptr);
    EXPECT_EQ(map.world.scenes().FindObjectOfType<checkpoint1>(true), nullptr);
}

} // namespace
} // namespace facility
