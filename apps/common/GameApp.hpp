#pragma once

#include <atomic>
#include <filesystem>
#include <memory>

#include "apps/common/CommandLine.hpp"
#include "apps/common/PreferencesHooks.hpp"
#include "engine/app/Engine.hpp"
#include "engine/core/Preferences.hpp"
#include "engine/core/Result.hpp"
#include "engine/services/platform/FramePacer.hpp"
#include "game/content/ContentFolders.hpp"

namespace facility {

class CommandLineStart;
class EngineModules;
class GameNetworkLink;
class LoopbackNetwork;
class ManualClock;
class NamedValues;
class ScriptRunner;

// The whole game put together: the engine with its services, the stored preferences, the game's component
// types, the built-in content and the first scene. The desktop game and the scenario tests start it the same
// way; only the command line differs.
class GameApp {
public:
    struct Settings {
        CommandLine options;
        // The built-in content (scenes, templates, languages, sound recipes).
        std::filesystem::path contentFolder;
    };

    static Result<std::unique_ptr<GameApp>> Create(Settings settings);
    // Games in one process made on the same network play together without sockets (tests of two players).
    static Result<std::unique_ptr<GameApp>> Create(Settings settings, std::shared_ptr<LoopbackNetwork> loopback);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    [[nodiscard]] Engine& engine() { return *core; }
    [[nodiscard]] Preferences& preferences() { return *store; }

    // One frame; with --fixed-dt the clock moves by exactly that much first. A --script's steps that are due run
    // before it; once the script has ended the run, no frame runs.
    void Step();
    // Frames until the command line's --frames or --seconds is reached, the script or a failed start ends the
    // run, or Quit is asked for; the exit status (the script's, else 1 for a failed start, else 0). With
    // --screenshot the last frame is saved; with --stats the frame's figures are written at the end.
    int Run();
    // Safe from a signal handler.
    void Quit() { quitRequested = true; }

    // Where the built-in content lives when nothing else is said: found from the program's own folder (see
    // FindContentFolder), whatever folder the game was started from.
    static std::filesystem::path DefaultContentFolder();

private:
    GameApp(Settings settings, std::shared_ptr<LoopbackNetwork> loopback);
    Status Start();
    void Frame();
    // A headless run on the real clock waits out the rest of each frame's share of a second instead of spinning.
    void IdleHeadless();
    int RunFrames();
    void WriteStats() const;
    [[nodiscard]] bool Ended() const;
    [[nodiscard]] int ExitStatus() const;

    Settings config;
    std::shared_ptr<LoopbackNetwork> sharedLoopback;
    ManualClock* fixedClock = nullptr; // owned by the engine, present with --fixed-dt
    // Destroyed in reverse: every object goes first (see ~GameApp), then the modules, then the engine.
    std::unique_ptr<Preferences> store;
    std::unique_ptr<PreferencesHooks> preferencesHooks;
    ContentFolders folders;
    std::unique_ptr<Engine> core;
    std::unique_ptr<EngineModules> modules;
    std::unique_ptr<GameNetworkLink> network;
    std::unique_ptr<NamedValues> values;
    std::unique_ptr<CommandLineStart> start;
    std::unique_ptr<ScriptRunner> script;
    std::atomic<bool> quitRequested{false};
    FramePacer idlePacer;
};

} // namespace facility
