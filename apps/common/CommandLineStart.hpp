#pragma once

#include <optional>
#include <string>

#include "apps/common/CommandLine.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Result.hpp"

namespace facility {

class MainMenuPreferences;
class SceneManager;

// A game started from the command line (--new-game, --load, --map, --join) the way the menu starts one: once
// the start-up scenes have reached the menu with the registry loaded, the hand-over record is put into the menu
// scene; when it has started, and so survives the scene load, the game scene is loaded and its loading screen
// reads the record. With --no-tap the first tap is given once the level stands.
class CommandLineStart {
public:
    static constexpr std::string_view GameScene = "GRID_Generation";

    explicit CommandLineStart(CommandLine options) : line(std::move(options)) {}

    // Whether the command line asks for a game at all.
    [[nodiscard]] static bool Wanted(const CommandLine& line);
    // The hand-over record as the menu fills it for these options.
    static void Fill(const CommandLine& line, MainMenuPreferences& record);

    // Refuses, with a one-line reason, what this build cannot start: a game scene missing from the content, a
    // save or map name that is no plain file name.
    [[nodiscard]] Status Check(const SceneManager& scenes) const;

    // Called after every frame.
    void AfterFrame(SceneManager& scenes);

    // Set when the game scene cannot go on with the start asked for; the run ends with it.
    [[nodiscard]] const std::optional<std::string>& failure() const { return failed; }

private:
    enum class Stage { WaitingForMenu, RecordPlaced, GameSceneLoading, WaitingForLevel, Tapped, Done };

    void PlaceRecord(SceneManager& scenes);
    void CheckGameScene(SceneManager& scenes);
    [[nodiscard]] std::optional<std::string> SavedGameProblem(SceneManager& scenes) const;
    void CheckHosting(SceneManager& scenes);
    void GiveFirstTap(SceneManager& scenes);
    [[nodiscard]] std::string_view StartOption() const;

    CommandLine line;
    Stage stage = Stage::WaitingForMenu;
    Handle<MainMenuPreferences> record;
    std::optional<std::string> failed;
};

} // namespace facility
