/*
 * Puts the game together, runs its frames and takes it down again in a set order. Create hands out
 * an app after Start has built the engine, modules, services and content and asked for the first
 * scene. Run loops over Step until a limit, a quit request, the script or a failed start ends it,
 * while tests may call Step themselves. Step lets the script act first and then runs Frame, which
 * moves a fixed clock, runs the engine and lets the command-line start follow up.
 */
#include "apps/common/GameApp.hpp"

#include <chrono>
#include <thread>

#include "apps/common/CommandLineStart.hpp"
#include "apps/common/GameValues.hpp"
#include "apps/common/PictureWritten.hpp"
#include "apps/common/ScriptRunner.hpp"
#include "engine/app/EngineModules.hpp"
#include "engine/core/AtomicWrite.hpp"
#include "engine/core/Clock.hpp"
#include "engine/core/ContentLocation.hpp"
#include "engine/core/FilePreferences.hpp"
#include "engine/core/FileSystem.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Text.hpp"
#include "engine/scene/ContentLoader.hpp"
#include "engine/scene/NamedValues.hpp"
#include "engine/services/input/InputModule.hpp"
#include "engine/services/render/RenderModule.hpp"
#include "engine/services/render/RenderSettings.hpp"
#include "game/GameComponents.hpp"
#include "game/content/StartupScenes.hpp"
#include "game/gameflow/GameNetworkLink.hpp"

namespace facility {

namespace {

// The pace of a headless run on the real clock when the quality settings name none.
constexpr int HeadlessFrameRate = 60;

} // namespace

std::filesystem::path GameApp::DefaultContentFolder() { return FindContentFolder(ProgramFolder()); }

GameApp::GameApp(Settings settings, std::shared_ptr<LoopbackNetwork> loopback)
    : config(std::move(settings)), sharedLoopback(std::move(loopback))
{}

GameApp::~GameApp()
{
    // The script runner was built on the engine, so it goes before anything it refers to.
    script.reset();
    if (core != nullptr) {
        // Objects are destroyed while the modules and services still stand, so a component can
        // still reach them as it goes.
        core->scenes().DestroyAllObjects();
        core->RemoveHooks(*preferencesHooks);
    }
    // The network link was built on the modules and the modules on the engine, hence this order.
    network.reset();
    modules.reset();
    core.reset();
    // Flushed last, so preferences stored while the objects and modules were going down are
    // written too.
    if (store != nullptr) {
        store->Flush();
    }
}

Result<std::unique_ptr<GameApp>> GameApp::Create(Settings settings) { return Create(std::move(settings), nullptr); }

Result<std::unique_ptr<GameApp>> GameApp::Create(Settings settings, std::shared_ptr<LoopbackNetwork> loopback)
{
    // The constructor is private, which std::make_unique cannot reach. When Start fails, `app` is
    // destroyed on return and the caller gets just the reason.
    std::unique_ptr<GameApp> app(new GameApp(std::move(settings), std::move(loopback)));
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
    // Read before the engine is built, so a bad script file fails early. The runner itself has to
    // wait, since it needs the engine and the named values.
    std::optional<RunScript> steps;
    if (!config.options.script.empty()) {
        auto loaded = RunScript::Load(config.options.script);
        if (!loaded) {
            return loaded.status();
        }
        steps = std::move(*loaded);
    }

    // Stays null without --fixed-dt. With it, the engine takes ownership and `fixedClock` keeps a
    // plain pointer, which also tells Frame and IdleHeadless that time is stepped by hand.
    std::unique_ptr<Clock> clock;
    if (config.options.fixedDt) {
        auto manual = std::make_unique<ManualClock>();
        fixedClock = manual.get();
        clock = std::move(manual);
    }
    core = std::make_unique<Engine>(std::move(clock));
    values = std::make_unique<NamedValues>();
    AddGameValues(*values, core->scenes());
    if (steps) {
        // Before the modules start, so a wait sees their log lines too.
        script = std::make_unique<ScriptRunner>(std::move(*steps), *core, *values,
                                                *persistent / ContentFolders::ScreenshotFolder);
        // The captured scene manager belongs to `core`; the destructor drops the script first, so
        // the pointer stays good for as long as the script can use it.
        script->SetRoomVisitor([scenes = &core->scenes()](std::string_view room, float heading) {
            return VisitRoom(*scenes, room, heading);
        });
        if (const Status made = CreateFolders(*persistent / ContentFolders::ScreenshotFolder); !made.ok()) {
            return made;
        }
    }

    store = std::make_unique<FilePreferences>(*persistent / FilePreferences::FileName);
    preferencesHooks = std::make_unique<PreferencesHooks>(*store);
    core->AddHooks(*preferencesHooks);
    // The network transport is wanted in each run that is not headless, and in a headless one when
    // it hosts or joins: a headless --map run without --host goes without it.
    modules = std::make_unique<EngineModules>(
        *core,
        EngineModuleSettings{.headless = config.options.headless,
                             .contentFolder = config.contentFolder,
                             .networkTransport = !config.options.headless || config.options.hostPort.has_value() ||
                                                 !config.options.joinAddress.empty(),
                             .dataFolder = *persistent},
        sharedLoopback);

    // A paused app may be ended by the system without further notice, so preferences are written
    // at that moment. The raw pointer holds because `store` outlives the modules.
    modules->input().SubscribePause([prefs = store.get()](bool paused) {
        if (paused) {
            (void)prefs->Flush();
        }
    });
    // The narrowing loses nothing for a parsed command line, as ParsePort keeps ports within 1 to
    // 65535.
    const auto hostPort =
        static_cast<std::uint16_t>(config.options.hostPort.value_or(GameNetworkLink::DefaultHostPort));
    network = std::make_unique<GameNetworkLink>(modules->network(), hostPort);

    Services& services = core->services();
    services.Provide<GameNetwork>(*network);
    services.Provide<Preferences>(*store);
    services.Provide(folders);
    services.Provide(*values);

    // Both sets of component types must be registered before the loader below reads content that
    // names them.
    for (const auto& add : {RegisterEngineComponents, RegisterGameComponents}) {
        if (const Status registered = add(core->components()); !registered.ok()) {
            return registered;
        }
    }
    ContentLoader loader(core->scenes(), core->components());
    const auto problems = loader.LoadFolder(config.contentFolder);
    // Each problem is logged before the start is refused, so one run shows the whole list: three
    // problems give three log lines and one error with the count.
    for (const auto& problem : problems) {
        Log::Error("content: " + problem.Describe());
    }
    if (!problems.empty()) {
        return Status::Error("the built-in content in " + config.contentFolder.string() + " has " +
                             std::to_string(problems.size()) + " problems");
    }
    // Check asks whether the game scene exists, so it can run no earlier than after the content is
    // loaded.
    start = std::make_unique<CommandLineStart>(config.options);
    if (const Status startable = start->Check(core->scenes()); !startable.ok()) {
        return startable;
    }
    core->scenes().LoadScene(GameStartScene);
    return Status::Ok();
}

void GameApp::Step()
{
    if (script != nullptr) {
        script->BeforeFrame();
    }
    // Asked after BeforeFrame because that call may itself end the run. The frame count then stays
    // put, which is how RunFrames notices.
    if (Ended()) {
        return;
    }
    Frame();
}

void GameApp::Frame()
{
    // The clock moves before the engine's frame, so that frame already sees the new time.
    if (fixedClock != nullptr) {
        fixedClock->Advance(*config.options.fixedDt);
    }
    core->RunFrame();
    start->AfterFrame(core->scenes());
    IdleHeadless();
}

void GameApp::IdleHeadless()
{
    if (fixedClock != nullptr || !config.options.headless) {
        return;
    }
    // Read afresh each frame, so a change of quality takes effect during the run. A target of 30
    // spaces frames about 33 ms apart; zero or a negative target falls back to 60, about 17 ms.
    const int target = RenderSettings::Quality(core->scenes()).targetFrameRate;
    const int framesPerSecond = target > 0 ? target : HeadlessFrameRate;
    if (idlePacer.TargetFrameRate() != framesPerSecond) {
        idlePacer.SetTargetFrameRate(framesPerSecond);
    }
    if (const double wait = idlePacer.WaitBeforeShowing(core->clock().Now()); wait > 0.0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
}

bool GameApp::Ended() const { return (script != nullptr && script->finished()) || start->failure().has_value(); }

// A finished script decides the status, even when the start has failed as well.
int GameApp::ExitStatus() const
{
    if (script != nullptr && script->finished()) {
        return script->status();
    }
    return start->failure() ? 1 : 0;
}

void GameApp::WriteStats() const
{
    const std::string& file = config.options.stats;
    if (file.empty()) {
        return;
    }
    const std::string figures = core->stats().ToJson(FrameStats::PeakResidentMegabytes());
    // A failure here is logged and leaves the exit status alone, which Run has already taken.
    if (const Status written = WriteFileAtomic(file, figures); !written.ok()) {
        Log::Error("--stats: " + written.message());
    }
}

int GameApp::Run()
{
    const int status = RunFrames();
    WriteStats();
    return status;
}

int GameApp::RunFrames()
{
    const auto& options = config.options;
    // Taken before the first frame, so a picture left at the same path by an earlier run has an
    // older file time.
    const auto runStarted = std::filesystem::file_time_type::clock::now();
    long frames = 0;
    bool screenshotTaken = false;
    // Foretells whether the coming frame is the last, because a screenshot must be requested
    // before its frame runs. With --frames 1 the first frame qualifies (0 + 1 >= 1). For --seconds
    // the previous frame's length stands in for the next: at 1.99 s with a 0.02 s frame, a limit
    // of 2 counts as reached.
    const auto lastFrame = [&] {
        return (options.frames && frames + 1 >= *options.frames) ||
               (options.seconds && core->time().time() + core->time().unscaledDeltaTime() >= *options.seconds);
    };
    while (!quitRequested && !modules->input().QuitRequested() && !Ended()) {
        const bool last = lastFrame();
        if (last && !options.screenshot.empty()) {
            modules->render().RequestScreenshot(options.screenshot);
        }
        const int before = core->time().frameCount();
        Step();
        if (core->time().frameCount() == before) {
            break; // the script ended the run before this frame
        }
        ++frames;
        // A frame longer than foretold can pass the --seconds limit unannounced. The run still
        // stops here, but `screenshotTaken` stays false and one more frame is drawn for the
        // picture below.
        if (last || (options.seconds && core->time().time() >= *options.seconds)) {
            screenshotTaken = last;
            if (script != nullptr) {
                // Told before ExitStatus is asked, since that reads the script's state. When both
                // limits are reached at once, --frames is the one named.
                script->StoppedByLimit(options.frames && frames >= *options.frames
                                           ? "--frames " + std::to_string(*options.frames)
                                           : "--seconds " + FormatFloat(*options.seconds));
            }
            break;
        }
    }
    // Settled before the extra picture frame, so nothing in that frame can change it.
    const int status = ExitStatus();
    if (options.screenshot.empty()) {
        return status;
    }
    if (!screenshotTaken) {
        // The run ended some other way (the script, a failed start, a quit): one more frame is the last.
        modules->render().RequestScreenshot(options.screenshot);
        // Frame and not Step, because Step runs nothing once the script or a failed start has
        // ended the run.
        Frame();
    }
    if (!PictureWritten(options.screenshot, runStarted)) {
        Log::Error("--screenshot: the renderer wrote no picture to " + options.screenshot +
                   " (a headless run draws nothing)");
        // A missing picture turns success into 1 but keeps a status that already reports a
        // failure.
        return status == 0 ? 1 : status;
    }
    return status;
}

} // namespace facility
