#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "apps/common/GameApp.hpp"

namespace facility::bench {

// A new game on seed "abc" at Euclid, headless, as `facility --headless --new-game --seed abc --fixed-dt 0.02`
// starts one (with `--no-tap` when asked), its saves in a folder of its own that goes when the game does.
class HeadlessNewGame {
public:
    HeadlessNewGame(std::string_view folderName, bool noTap)
        : data(std::filesystem::temp_directory_path() / (std::string(folderName) + "-" + std::to_string(getpid())))
    {
        GameApp::Settings settings{{}, GameApp::DefaultContentFolder()};
        settings.options.headless = true;
        settings.options.fixedDt = 0.02F;
        settings.options.dataDir = data.string();
        settings.options.newGame = true;
        settings.options.seed = "abc";
        settings.options.difficulty = CommandLine::Difficulty::Euclid;
        settings.options.noTap = noTap;
        auto created = GameApp::Create(settings);
        if (created.ok()) {
            app = std::move(*created);
        } else {
            reason = created.error();
        }
    }
    ~HeadlessNewGame()
    {
        app.reset();
        std::filesystem::remove_all(data);
    }
    HeadlessNewGame(const HeadlessNewGame&) = delete;
    HeadlessNewGame& operator=(const HeadlessNewGame&) = delete;

    // The game, or null when it did not start; then `failure` says why.
    [[nodiscard]] GameApp* game() const { return app.get(); }
    [[nodiscard]] const std::string& failure() const { return reason; }

private:
    std::filesystem::path data;
    std::unique_ptr<GameApp> app;
    std::string reason;
};

} // namespace facility::bench
