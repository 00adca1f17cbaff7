// A game started on a facility map file: the rooms of the file stand below the map root, the doors are placed and
// the loading screen waits for the first tap; a file that breaks off leaves its error on the loading screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "apps/common/GameApp.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Transform.hpp"
#include "game/facility/LoadZQMap2.hpp"
#include "game/facility/Rooms.hpp"
#include "game/gameflow/VYRLoading.hpp"
#include "game/machinery/DoorScript.hpp"
#include "tests/scenario/GameAppFixture.hpp"
#include "tests/support/SaveGameLines.hpp"

namespace facility {
namespace {

// Starts the headless game on a fixture map and checks what the map build leaves in the scene.
// StartOn copies the map into the data folder and starts the app; the tests then step the game and
// read its progress from the VYRLoading object. One test expects a complete level, the other a
// build that stops part way and says so.
class Scenario_MapFile : public test::GameAppFixture {
protected:
    // A fatal failure in here ends only this helper, so callers check HasFatalFailure() before
    // they go on.
    void StartOn(const std::string& map)
    {
        std::filesystem::create_directories(data / "maps");
        // copy_file throws when the target exists, so each map name can be started once per data
        // folder.
        std::filesystem::copy_file(test::SourcePath("tests/fixtures/maps/" + map), data / "maps" / map);
        GameApp::Settings settings = HeadlessSettings();
        settings.options.map = map;
        Start(settings);
    }

    [[nodiscard]] VYRLoading* Loading() { return scenes().FindObjectOfType<VYRLoading>(true); }
};

TEST_F(Scenario_MapFile, BothVariantsBuildTheLevelPlaceItsDoorsAndWaitForATap)
{
    for (const char* map : {"fixture.zqmap2", "fixture.zqmap"}) {
        SCOPED_TRACE(map);
        StartOn(map);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(RunUntil(
            [&] {
                const VYRLoading* loading = Loading();
                // The null check covers steps in which no loading screen is found.
                return loading != nullptr && loading->WaitForPlayer;
            },
            1500))
            << "the loading screen waits for a tap; it shows: " << (Loading() ? Loading()->StatusLine() : "");
        EXPECT_TRUE(Loading()->DoorsSpawned);
        EXPECT_FALSE(scenes().FindObjectsOfType<DoorScript>().empty()) << "the doors are placed";
        const GameObject* reader = scenes().Find("MapReader");
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->transform().parent(), &scenes().Find("MapRoot")->transform());
        // The placeholders are direct children of the reader, so a start object two levels above
        // which the reader sits belongs to one of them.
        EXPECT_EQ(reader->transform().children().size(), 33U) << "one placeholder per record";
        const GameObject* start = scenes().FindWithTag("start");
        ASSERT_NE(start, nullptr);
        // Seventeen cells of 20.5 units put the start at z = 348.5.
        EXPECT_FLOAT_EQ(start->transform().position().z, 17 * 20.5F);
        EXPECT_EQ(&start->transform().parent()->parent()->gameObject(), reader);
        // The app goes before the next pass starts another one with the other variant.
        app.reset();
    }
}

TEST_F(Scenario_MapFile, ABrokenFileLeavesItsErrorOnTheLoadingScreen)
{
    StartOn("broken.zqmap");
    ASSERT_FALSE(HasFatalFailure());
    RunFor(10.0);
    const VYRLoading* loading = Loading();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->StatusLine(), "Error: failed to load map broken.zqmap");
    // Holds as soon as one of the two flags is false; it does not ask that both are.
    EXPECT_FALSE(loading->RoomsSpawned && loading->PlayerAndNpcsSpawned);
    EXPECT_FALSE(loading->WaitForPlayer);
    EXPECT_EQ(scenes().Find("MapReader")->transform().children().size(), 3U) << "the rooms before the fault stay";
}

} // namespace
} // namespace facility
