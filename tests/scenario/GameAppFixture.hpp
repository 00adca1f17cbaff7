#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "apps/common/GameApp.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/entities/VYR173AI.hpp"
#include "game/gameflow/VYRLoading.hpp"
#include "tests/support/TempFolder.hpp"

namespace facility::test {

// A whole game on the built-in content, stepped frame by frame by the test.
class GameAppFixture : public testing::Test {
protected:
    // Headless, every frame 0.02 s long, saves and settings in a temporary folder.
    [[nodiscard]] GameApp::Settings HeadlessSettings() const
    {
        GameApp::Settings settings{{}, GameApp::DefaultContentFolder()};
        settings.options.headless = true;
        settings.options.fixedDt = 0.02F;
        settings.options.dataDir = data.path().string();
        return settings;
    }

    // Creates the game; a start it refuses fails the test.
    void Start(const GameApp::Settings& settings)
    {
        auto created = GameApp::Create(settings);
        ASSERT_TRUE(created.ok()) << created.error();
        app = std::move(*created);
    }

    // A new game on seed "abc" from the command line, given its first tap once the level stands, stepped until
    // play starts; a game that does not get there fails the test.
    void StartNewGameUntilPlay()
    {
        GameApp::Settings settings = HeadlessSettings();
        settings.options.newGame = true;
        settings.options.seed = "abc";
        settings.options.noTap = true;
        Start(settings);
        if (testing::Test::HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(RunUntil(
            [&] {
                const auto* loading = scenes().FindObjectOfType<VYRLoading>(true);
                return loading != nullptr && loading->mapGenerated;
            },
            1000))
            << "play starts";
    }

    // The statue stands free in a new game's start room; a test about the player, not it, holds it still, since
    // its kill would stop time under the test.
    void HoldTheStatueStill()
    {
        for (VYR173AI* statue : scenes().FindObjectsOfType<VYR173AI>()) {
            statue->canMove = false;
        }
    }

    [[nodiscard]] SceneManager& scenes() { return app->engine().scenes(); }

    bool RunUntil(const std::function<bool()>& done, int maxFrames)
    {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) {
                return true;
            }
            app->Step();
        }
        return done();
    }

    void RunFor(double seconds)
    {
        const double until = app->engine().time().time() + seconds;
        RunUntil([&] { return app->engine().time().time() >= until; }, 10000);
    }

    TempFolder data;
    std::unique_ptr<GameApp> app;
};

} // namespace facility::test
