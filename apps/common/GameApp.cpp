#include "apps/common/GameApp.hpp"

#include "engine/app/EngineModules.hpp"
#include "engine/core/Clock.hpp"
#include "engine/core/FilePreferences.hpp"
#include "engine/core/FileSystem.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/ContentLoader.hpp"
#include "engine/services/input/InputModule.hpp"
#include "engine/services/render/RenderModule.hpp"
#include "game/GameComponents.hpp"
#include "game/content/StartupScenes.hpp"
#include "game/gameflow/GameNetworkLink.hpp"

#ifndef FACILITY_CONTENT_DIR
#define FACILITY_CONTENT_DIR "data"
#endif

namespace facility {

std::filesystem::path GameApp::DefaultContentFolder() { return FACILITY_CONTENT_DIR; }

GameApp::GameApp(Settings settings) : config(std::move(settings)) {}

GameApp::~GameApp()
{
    if (core != nullptr) {
        core->scenes().DestroyAllObjects();
        core->RemoveHooks(*preferencesHooks);
    }
    network.reset();
    modules.reset();
    core.reset();
    if (store != nullptr) {
        store->Flush();
    }
}

Result<std::unique_ptr<GameApp>> GameApp::Create(Settings settings)
{
    std::unique_ptr<GameApp> app(new GameApp(std::move(settings)));
    if (const Status started = app->Start(); !started.ok()) {
        return started;
    }
    return app;
}

Status GameApp::Start()
{
    const auto persistent = PersistentDataFolder(config.options.dataDir);
    if (!persistent.ok()) {
        return Status::Error("no data folder: " + persistent.error());
    }
    if (const Status made = CreateFolders(*persistent); !made.ok()) {
        return made;
    }
    folders = ContentFolders{config.contentFolder, *persistent};

    std::unique_ptr<Clock> clock;
    if (config.options.fixedDt) {
        auto manual = std::make_unique<ManualClock>();
        fixedClock = manual.get();
        clock = std::move(manual);
    }
    core = std::make_unique<Engine>(std::move(clock));

    store = std::make_unique<FilePreferences>(*persistent / FilePreferences::FileName);
    preferencesHooks = std::make_unique<PreferencesHooks>(*store);
    core->AddHooks(*preferencesHooks);
    modules = std::make_unique<EngineModules>(
        *core,
        EngineModuleSettings{.headless = config.options.headless,
                             .contentFolder = config.contentFolder,
                             .networkTransport = !config.options.headless || config.options.hostPort.has_value() ||
                                                 !config.options.joinAddress.empty(),
                             .dataFolder = *persistent});

    modules->input().SubscribePause([prefs = store.get()](bool paused) {
        if (paused) {
            (void)prefs->Flush();
        }
    });
    const auto hostPort =
        static_cast<std::uint16_t>(config.options.hostPort.value_or(GameNetworkLink::DefaultHostPort));
    network = std::make_unique<GameNetworkLink>(modules->network(), hostPort);

    Services& services = core->services();
    services.Provide<GameNetwork>(*network);
    services.Provide<Preferences>(*store);
    services.Provide(folders);

    for (const auto& add : {RegisterEngineComponents, RegisterGameComponents}) {
        if (const Status registered = add(core->components()); !registered.ok()) {
            return registered;
        }
    }
    ContentLoader loader(core->scenes(), core->components());
    const auto problems = loader.LoadFolder(config.contentFolder);
    for (const auto& problem : problems) {
        Log::Error("content: " + problem.Describe());
    }
    if (!problems.empty()) {
        return Status::Error("the built-in content in " + config.contentFolder.string() + " has " +
                             std::to_string(problems.size()) + " problems");
    }
    core->scenes().LoadScene(GameStartScene);
    return Status::Ok();
}

void GameApp::Step()
{
    if (fixedClock != nullptr) {
        fixedClock->Advance(*config.options.fixedDt);
    }
    core->RunFrame();
}

int GameApp::Run()
{
    const auto& options = config.options;
    long frames = 0;
    const auto lastFrame = [&] {
        return (options.frames && frames + 1 >= *options.frames) ||
               (options.seconds && core->time().time() + core->time().unscaledDeltaTime() >= *options.seconds);
    };
    while (!quitRequested && !modules->input().QuitRequested()) {
        const bool last = lastFrame();
        if (last && !options.screenshot.empty()) {
            modules->render().RequestScreenshot(options.screenshot);
        }
        Step();
        ++frames;
        if (last || (options.seconds && core->time().time() >= *options.seconds)) {
            break;
        }
    }
    return 0;
}

} // namespace facility
