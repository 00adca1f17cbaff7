#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "apps/common/GameApp.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/net/LoopbackNetwork.hpp"
#include "game/content/GameLanguage.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/content/ResourcesManager.hpp"
#include "game/gameflow/Achievements.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/gameflow/VYRLoading.hpp"
#include "game/player/AnimTest.hpp"
#include "game/player/Health.hpp"
#include "game/player/NoclipController.hpp"
#include "tests/support/TempFolder.hpp"

namespace facility::test {

// One of two whole games in one process. The game keeps a few things for the whole process (the registries,
// the hub, the local player, the shared random streams); each game gets its own back while it runs a frame.
class GamePeer {
public:
    // Headless, every frame 0.02 s long, saves and settings in a folder of its own.
    [[nodiscard]] GameApp::Settings HeadlessSettings() const
    {
        GameApp::Settings settings{{}, GameApp::DefaultContentFolder()};
        settings.options.headless = true;
        settings.options.fixedDt = 0.02F;
        settings.options.dataDir = data.path().string();
        return settings;
    }

    // A game on a shared in-process network, or on the real transport when `network` is null.
    void Start(const GameApp::Settings& settings, std::shared_ptr<LoopbackNetwork> network)
    {
        Enter();
        auto created = GameApp::Create(settings, std::move(network));
        Leave();
        ASSERT_TRUE(created.ok()) << created.error();
        app = std::move(*created);
    }

    void Stop()
    {
        Enter();
        app.reset();
        Leave();
    }

    void Step()
    {
        Enter();
        app->Step();
        Leave();
    }

    // Runs `work` with this game's process-wide state in place.
    template <typename F>
    auto With(F&& work)
    {
        Enter();
        struct Leaving {
            GamePeer& peer;
            ~Leaving() { peer.Leave(); }
        } leaving{*this};
        return std::forward<F>(work)();
    }

    [[nodiscard]] SceneManager& scenes() { return app->engine().scenes(); }
    [[nodiscard]] bool running() const { return app != nullptr; }

private:
    void Enter()
    {
        std::swap(Random::Shared(), shared);
        std::swap(Random::Cosmetic(), cosmetic);
        std::swap(LoadFiles::instance, files);
        std::swap(ResourcesManager::instance, registry);
        std::swap(GameLanguage::l, language);
        std::swap(RoomTemplates::instance, hub);
        std::swap(Achievements::instance, achievements);
        std::swap(Health::instance, health);
        std::swap(AnimTest::instance, motion);
        std::swap(Health::notarget, notarget);
        std::swap(NoclipController::en, noclip);
    }
    void Leave() { Enter(); }

    TempFolder data;
    std::unique_ptr<GameApp> app;
    RandomStream shared;
    RandomStream cosmetic;
    Handle<LoadFiles> files;
    Handle<ResourcesManager> registry;
    Handle<GameLanguage> language;
    Handle<RoomTemplates> hub;
    Handle<Achievements> achievements;
    Handle<Health> health;
    Handle<AnimTest> motion;
    bool notarget = false;
    bool noclip = false;
};

// A host and a client, stepped in turn, on the in-process network unless a test sets `network` to null for the
// real transport.
class TwoGamesFixture : public testing::Test {
protected:
    void TearDown() override
    {
        if (client.running()) {
            client.Stop();
        }
        if (host.running()) {
            host.Stop();
        }
    }

    void StepBoth()
    {
        if (network) {
            network->Advance(0.02);
        }
        host.Step();
        if (client.running()) {
            client.Step();
        }
    }

    bool RunUntil(const std::function<bool()>& done, int maxFrames)
    {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) {
                return true;
            }
            StepBoth();
        }
        return done();
    }

    void RunFrames(int frames)
    {
        for (int frame = 0; frame < frames; ++frame) {
            StepBoth();
        }
    }

    // The host starts a new game on seed "abc" on `port` (0: one of the transport's choosing) and plays.
    void HostNewGame(int port)
    {
        GameApp::Settings hosting = host.HeadlessSettings();
        hosting.options.newGame = true;
        hosting.options.seed = "abc";
        hosting.options.noTap = true;
        hosting.options.hostPort = port;
        host.Start(hosting, network);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(RunUntil(
            [&] {
                const auto* loading = host.scenes().FindObjectOfType<VYRLoading>(true);
                return loading != nullptr && loading->mapGenerated;
            },
            1500))
            << "the host plays";
    }

    // The client joins the host on `port` and plays until `joined` holds, then 100 frames more, past the doors'
    // locks; `what` says what a join that never gets there missed.
    void JoinHost(int port, const std::function<bool()>& joined, std::string_view what)
    {
        GameApp::Settings joining = client.HeadlessSettings();
        joining.options.joinAddress = "127.0.0.1";
        joining.options.joinPort = port;
        client.Start(joining, network);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(RunUntil(joined, 1500)) << what;
        RunFrames(100);
    }

    // The client's loading screen has closed.
    bool ClientPlays()
    {
        const auto* loading = client.scenes().FindObjectOfType<VYRLoading>(true);
        return loading != nullptr && !loading->gameObject().activeSelf();
    }

    std::shared_ptr<LoopbackNetwork> network = std::make_shared<LoopbackNetwork>();
    GamePeer host;
    GamePeer client;
};

} // namespace facility::test
