#pragma once

// A small "GRID_Generation" built in code: the hub and difficulty, a stand-in generator under the map root,
// the markers, the template registry with the player body and the entities, the spawner, one lever, and the
// loading screen with its interface objects, ten meters and the door spawner (the level has no door points). The
// hand-over record is made first, as the menu leaves it.
#include <string>

#include "engine/services/input/Input.hpp"
#include "game/content/ResourcesManager.hpp"
#include "game/facility/DoorSpawner.hpp"
#include "game/gameflow/GM.hpp"
#include "game/gameflow/MainMenuPreferences.hpp"
#include "game/gameflow/VYR173Spawner.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/SceneBuilder.hpp"
#include "tests/unit/game/gameflow/HubTexts.hpp"
#include "tests/unit/game/gameflow/LoadingStandIns.hpp"

namespace facility::test {

struct SpineScene {
    HeadlessEngine engine;
    SceneManager& scenes = engine.scenes();
    Input input;
    StandInNetwork network;
    MainMenuPreferences* record = nullptr;
    RoomTemplates* hub = nullptr;
    GM* gm = nullptr;
    StandInGenerator* generator = nullptr;
    VYRLoading* loading = nullptr;
    DoorSpawner* doors = nullptr;
    StandInLever* lever = nullptr;
    GameObject* intro = nullptr;

    // `configure` fills the hand-over record before the scene opens; `tips` are the screen's built-in tips.
    template <typename Configure>
    explicit SpineScene(const Configure& configure, std::vector<VYRLoadingScreenData> tips = {})
    {
        engine.engine().services().Provide(input);
        engine.engine().services().Provide<GameNetwork>(network);
        GameObject& preferences = scenes.CreateObject("MainMenuPreferences");
        record = &preferences.AddComponent<MainMenuPreferences>();
        record->server = true;
        configure(*record);
        scenes.DontDestroyOnLoad(preferences);

        SceneBuilder build(scenes);
        build.Template("FPSController");
        build.Add<StandInPlayer>();
        build.Template("173").Tag("vyr173");
        build.Template("106");
        build.Add<StandInLever>();
        build.Template("066");
        build.Template("MTFs");

        build.Object("Registry");
        auto& registry = build.Add<ResourcesManager>();
        registry.Objects = {{"FPSController"}, {"173"}, {"106"}, {"066"}};
        build.Object("Hub");
        hub = &build.Add<RoomTemplates>();
        GiveHubTexts(scenes, *hub);
        gm = &build.Add<GM>();
        build.Object("Map").Child("Generator");
        generator = &build.Add<StandInGenerator>();
        hub->Generator = build.current();
        build.Object("PlayerSpawn").Tag("playerspawn").At({10.0F, 1.0F, 20.0F});
        build.Object("IntroSpawn").At({-5.0F, 0.0F, 0.0F});
        GameObject& introSpawn = build.current();
        build.Object("Intro").Inactive();
        intro = &build.current();
        build.Object("173Spawn").Tag("vyr173spawn").At({3.0F, 0.0F, 3.0F});
        build.Object("MTF_START").At({40.0F, 0.0F, 0.0F});
        build.Object("Lever");
        lever = &build.Add<StandInLever>();

        build.Object("LoadingScreen").Inactive();
        GameObject& screen = build.current();
        loading = &build.Add<VYRLoading>();
        doors = &build.Add<DoorSpawner>();
        doors->vyrloading = *loading;
        loading->VYRData = std::move(tips);
        loading->intro = *intro;
        loading->introSpawnPoint = introSpawn;
        loading->Generator = hub->Generator;
        for (const char* part : {"Picture", "Title", "Description", "Background", "Progress", "Status"}) {
            build.Child(part);
            loading->VYRObjects.emplace_back(build.current());
            build.Up();
        }
        GameObject& group = *loading->VYRObjects[4];
        for (int i = 0; i < 10; ++i) {
            GameObject& meter = scenes.CreateObject("Meter" + std::to_string(i), &group.transform());
            loading->metters.emplace_back(meter);
        }
        build.Object("Spawner");
        auto& spawner = build.Add<VYR173Spawner>();
        spawner.loadScreen = screen;
        spawner.introSpawnPoint = introSpawn;
        spawner.MTFs = {"MTFs"};
        screen.SetActive(true);
    }

    // One frame in which a key goes down.
    void Tap()
    {
        const InputEvent press = InputEvent::Key(KeyCode::Space, true);
        input.BeginFrame({&press, 1});
        engine.Step();
        const InputEvent release = InputEvent::Key(KeyCode::Space, false);
        input.BeginFrame({&release, 1});
        engine.Step();
        input.BeginFrame({});
    }

    [[nodiscard]] StandInPlayer* Body() const { return scenes.FindObjectOfType<StandInPlayer>(true); }
};

} // namespace facility::test
