#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.hpp"

namespace facility {

class ConsoleCommands;
class SceneManager;

// The developer console behind the pause menu's console panel: it echoes a typed line, splits it into words,
// looks the first word up among its commands and runs that command with the other words. Answers go into a
// scroll-back of the last 30 entries and into the engine log. Running any registered command marks the game
// as console-used. Created together with its view; it registers the built-in commands when created.
class ConsoleController {
public:
    using CommandHandler = std::function<void(const std::vector<std::string>&)>;
    using LogChangedHandler = std::function<void(const std::vector<std::string>&)>;

    struct CommandRegistration {
        std::string command;
        CommandHandler handler;
        std::string help;
    };

    static constexpr std::size_t scrollbackSize = 30;

    explicit ConsoleController(SceneManager& scenes);
    ~ConsoleController();
    ConsoleController(const ConsoleController&) = delete;
    ConsoleController& operator=(const ConsoleController&) = delete;

    // A second registration of a name is refused.
    [[nodiscard]] Status registerCommand(std::string command, CommandHandler handler, std::string help);
    void appendLogLine(const std::string& line);
    // Runs one typed line. False when its command failed; the failure is in the engine log.
    bool runCommandString(const std::string& commandString);
    // The words of a line: spaces break words outside double quotes, the quotes themselves are dropped.
    [[nodiscard]] static std::vector<std::string> parseArguments(std::string_view commandString);
    // Runs one lower-cased command word. False when the command failed.
    bool runCommand(const std::string& command, const std::vector<std::string>& args);

    // The scroll-back as it was after the last entry, oldest first; absent before the first.
    [[nodiscard]] const std::optional<std::vector<std::string>>& log() const { return snapshot; }
    // The registrations in the order they were made.
    [[nodiscard]] const std::vector<CommandRegistration>& registrations() const { return commands; }

    // `logChanged`: each listener hears the whole scroll-back after every new entry.
    int AddLogChangedListener(LogChangedHandler listener);
    void RemoveLogChangedListener(int listener);

private:
    [[nodiscard]] const CommandRegistration* Find(const std::string& command) const;

    std::map<int, LogChangedHandler> logChanged;
    int nextListener = 1;
    std::deque<std::string> scrollback;
    std::vector<CommandRegistration> commands;
    std::map<std::string, std::size_t, std::less<>> commandIndex;
    std::optional<std::vector<std::string>> snapshot;
    std::unique_ptr<ConsoleCommands> builtIn;
};

} // namespace facility
