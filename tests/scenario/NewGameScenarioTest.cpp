// A new game as the player starts one: the whole app headless on the built-in content, up to the menu; the menu's
// hand-over record with a seed; the game scene "GRID_Generation"; then the loading screen's timeline until the
// rooms stand and the player and the first entities are at their markers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "apps/common/GameApp.hpp"
#include "engine/app/EngineModules.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/ContentLoader.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/nav/NavMeshObstacle.hpp"
#include "engine/services/physics/CharacterController.hpp"
#include "game/GameComponents.hpp"
#include "game/content/ResourcesManager.hpp"
#include "game/facility/GeneratedLevel.hpp"
#include "game/facility/MapGenerator.hpp"
#include "game/gameflow/GM.hpp"
#include "game/gameflow/GameStart.hpp"
#include "game/gameflow/GameText.hpp"
#include "game/gameflow/MainMenuPreferences.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/gameflow/VYR173Spawner.hpp"
#include "game/gameflow/VYRLoading.hpp"
#include "game/machinery/DoorScript.hpp"
#include "game/player/FirstPersonController.hpp"
#include "game/player/Health.hpp"
#include "tests/scenario/GameAppFixture.hpp"
#include "tests/support/HeadlessEngine.hpp"

namespace facility {
namespace {

constexpr std::string_view Seed = "whatpumpkin";
// Rows of the grid the generator places, one a frame, 2.7 each.
constexpr float RoomsProgress = 17 * 2.7F;

// The rooms a build of the seed places outside the game scene, as facility-tool layout --rooms lists them.
std::vector<PlacedRoom> HeadlessBuild(int seed)
{
    test::HeadlessEngine headless;
    for (const auto& add : {RegisterEngineComponents, RegisterGameComponents}) {
        EXPECT_TRUE(add(headless.engine().components()));
    }
    ContentLoader loader(headless.scenes(), headless.engine().components());
    EXPECT_TRUE(loader.LoadFolder(GameApp::DefaultContentFolder()).empty());
    const Handle<MapGenerator> generator = SetUpGeneratedLevel(headless.scenes(), seed);
    generator->StartCoroutine(generator->CreateMap());
    EXPECT_TRUE(headless.RunUntil([&] { return generator->roomsStand(); }, 600));
    return PlacedRooms(*generator);
}

class Scenario_NewGame : public test::GameAppFixture {
protected:
    void SetUp() override
    {
        Start(HeadlessSettings());
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(RunUntil([&] { return scenes().activeScene().name() == "MainMenuClassic"; }, 20));
    }

    // What the new-game window does: the record, kept across the scene load, then the game scene 0.5 s later.
    void StartNewGame()
    {
        GameObject& holder = scenes().CreateObject("MainMenuPreferences");
        auto& record = holder.AddComponent<MainMenuPreferences>();
        record.server = true;
        record.originalSeed = std::string(Seed);
        record.mapSeed = GameStart::GetIntFromSeed(Seed);
        record.normal = true;
        RunFor(0.5);
        scenes().LoadScene("GRID_Generation");
        app->Step();
    }
};

TEST_F(Scenario_NewGame, FromTheHandOverRecordToTheStandingLevel)
{
    ScopedLogCapture log;
    StartNewGame();
    ASSERT_EQ(scenes().activeScene().name(), "GRID_Generation");
    auto* loading = scenes().FindObjectOfType<VYRLoading>();
    ASSERT_NE(loading, nullptr);
    RoomTemplates* hub = RoomTemplates::instance.Get();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->gameObject().tag(), "Rooms");
    ASSERT_EQ(ResourcesManager::instance.Get(), hub->gameObject().GetComponent<ResourcesManager>());
    EXPECT_NE(ResourcesManager::instance->GetObject("fpscontroller"), nullptr) << "the body of every player";
    EXPECT_EQ(loading->statusLine, GameText("game.loadingscreen.preparing"));
    EXPECT_NE(loading->statusLine, "game.loadingscreen.preparing") << "the English texts came along";
    ASSERT_TRUE(hub->input);
    EXPECT_FALSE(hub->input->activeSelf()) << "the screen hides the touch controls while it is up";

    // 2 s to the host start and the seed, 0.5 s more to the generator.
    RunFor(2.0);
    EXPECT_EQ(hub->GeneratorSeed, GameStart::GetIntFromSeed(Seed));
    EXPECT_EQ(hub->originalSeed, Seed);
    const GM* difficulty = scenes().FindObjectOfType<GM>();
    ASSERT_NE(difficulty, nullptr);
    EXPECT_TRUE(difficulty->normal);
    EXPECT_FALSE(difficulty->easy || difficulty->hard);
    EXPECT_EQ(loading->statusLine, GameText("game.loadingscreen.0"));
    EXPECT_TRUE(loading->RoomsSpawned) << "set at the dispatch, cleared when the generator starts";

    // One grid row a frame, the overlap repair a second after the last one, the forest a second later.
    auto* generator = scenes().FindObjectOfType<MapGenerator>();
    ASSERT_NE(generator, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !loading->RoomsSpawned; }, 40)) << "the generator starts";
    ASSERT_TRUE(RunUntil([&] { return loading->RoomsSpawned; }, 600));
    EXPECT_TRUE(generator->roomsStand());
    EXPECT_NEAR(loading->loadingProgress, RoomsProgress, 1e-3F);
    EXPECT_EQ(hub->AccessCode.size(), 4U);
    EXPECT_EQ(hub->MTCode.size(), 4U);
    EXPECT_EQ(scenes().Find("RoomsPrototype"), nullptr) << "switched off once the level stands";
    EXPECT_NE(scenes().Find("VYR860SpawnPoint1"), nullptr) << "the forest grew with its two doors";
    EXPECT_NE(scenes().Find("VYR860SpawnPoint2"), nullptr);
    EXPECT_FALSE(log.sink().Contains(LogLevel::Error, "VYRLoading:"));
    EXPECT_FALSE(log.sink().Contains(LogLevel::Error, "MapGenerator:"));

    // The game scene builds the facility that the headless level build of the same seed builds.
    const std::vector<PlacedRoom> placed = PlacedRooms(*generator);
    EXPECT_FALSE(placed.empty());
    EXPECT_EQ(placed, HeadlessBuild(GameStart::GetIntFromSeed(Seed)));

    // 0.5 s later the navigation mesh, the room count and the first spawn at the start room's markers.
    ASSERT_TRUE(RunUntil([&] { return loading->PlayerAndNpcsSpawned; }, 100)) << loading->statusLine;
    EXPECT_GT(hub->roomsCount, 0);
    const GameObject* spawn = scenes().FindWithTag("playerspawn");
    const GameObject* body = scenes().FindWithTag("Player");
    ASSERT_NE(spawn, nullptr);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->transform().position(), spawn->transform().position());
    const GameObject* statue = scenes().FindWithTag("vyr173");
    ASSERT_NE(statue, nullptr);
    EXPECT_EQ(statue->transform().position(), scenes().FindWithTag("vyr173spawn")->transform().position());
    EXPECT_NE(scenes().Find("MTFs(Clone)"), nullptr);
    EXPECT_EQ(scenes().FindObjectOfType<VYR173Spawner>(true), nullptr) << "the spawner runs once";
    EXPECT_FALSE(log.sink().Contains(LogLevel::Error, "VYRLoading: the level could not be started"));

    // The doors in five steps a frame apart, +10 each, and 0.5 s later the screen waits for a tap.
    ASSERT_TRUE(RunUntil([&] { return loading->WaitForPlayer; }, 200)) << loading->statusLine;
    EXPECT_NEAR(loading->loadingProgress, RoomsProgress + 50.0F, 1e-3F);
    EXPECT_EQ(loading->statusLine, GameText("game.loadingscreen.click"));
    EXPECT_FALSE(scenes().FindGameObjectsWithTag("Door").empty());
    // The placed doors the duplicate check kept cut the navigation mesh while closed.
    int closedCutting = 0;
    for (const DoorScript* door : scenes().FindObjectsOfType<DoorScript>()) {
        const NavMeshObstacle* cut = door->obstacle.Get();
        if (door->DoorGeneration && cut != nullptr) {
            EXPECT_TRUE(cut->carving()) << door->transform().root().gameObject().name();
            closedCutting += cut->isActiveAndEnabled() ? 1 : 0;
        }
    }
    EXPECT_GT(closedCutting, 0);
    EXPECT_TRUE(loading->gameObject().activeSelf());
    ASSERT_EQ(Health::instance.Get(), body->GetComponent<Health>()) << "the body started long ago";
    EXPECT_FALSE(body->GetComponent<FirstPersonController>()->enabled()) << "the controllers stay off until the tap";
    EXPECT_FALSE(body->GetComponent<CharacterController>()->enabled());
}

} // namespace
} // namespace facility
