/*
 * Turns a typed line into a call of a registered handler and keeps the short log that shows the
 * outcome. A line is echoed and split, and its first word is lower-cased for the lookup, while the
 * other words keep their case. Registrations sit in a vector that holds their order, with a map
 * from name to position beside it, so the two must grow together.
 */
#include "game/gameflow/ConsoleController.hpp"

#include <utility>

#include "engine/core/Guard.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Text.hpp"
#include "game/gameflow/ConsoleCommands.hpp"
#include "game/gameflow/RoomTemplates.hpp"

namespace facility {

ConsoleController::ConsoleController(SceneManager& scenes) : builtIn(std::make_unique<ConsoleCommands>(*this, scenes))
{
    builtIn->RegisterAll();
}

// Defined here, where ConsoleCommands is complete, because the unique_ptr has to delete it.
ConsoleController::~ConsoleController() = default;

Status ConsoleController::registerCommand(std::string command, CommandHandler handler, std::string help)
{
    if (commandIndex.contains(command)) {
        return Status::Error("The console command '" + command + "' is registered already");
    }
    // The size before the push is the new entry's position, and the name is copied here before the
    // next line moves it away.
    commandIndex.emplace(command, commands.size());
    commands.push_back({std::move(command), std::move(handler), std::move(help)});
    return Status::Ok();
}

void ConsoleController::appendLogLine(const std::string& line)
{
    Log::Info(line);
    // Room is made before the push: with 30 entries held, the oldest goes and the count ends at 30
    // again.
    while (scrollback.size() >= scrollbackSize) {
        scrollback.pop_front();
    }
    scrollback.push_back(line);
    snapshot.emplace(scrollback.begin(), scrollback.end());
    // A listener may remove itself while it hears the news.
    const std::map<int, LogChangedHandler> listeners = logChanged;
    for (const auto& [id, listener] : listeners) {
        listener(*snapshot);
    }
}

bool ConsoleController::runCommandString(const std::string& commandString)
{
    appendLogLine("$ " + commandString);
    std::vector<std::string> words = parseArguments(commandString);
    if (words.empty()) {
        appendLogLine("Unable to process command '" + commandString + "'");
        return true;
    }
    const std::string command = ToLowerAscii(words.front());
    words.erase(words.begin());
    return runCommand(command, words);
}

// The line say "red key" 2 becomes say, red key and 2. Empty words are dropped, so doubled spaces
// or a bare "" add nothing, and a newline ends a word even inside quotes.
std::vector<std::string> ConsoleController::parseArguments(std::string_view commandString)
{
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    const auto endWord = [&] {
        if (!word.empty()) {
            words.push_back(std::move(word));
            word.clear();
        }
    };
    for (const char c : commandString) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == '\n' || (c == ' ' && !quoted)) {
            endWord();
        } else {
            word.push_back(c);
        }
    }
    endWord();
    return words;
}

// An unknown name or an empty handler is answered in the log and returns true; false is left for a
// missing hub or a handler that failed.
bool ConsoleController::runCommand(const std::string& command, const std::vector<std::string>& args)
{
    const CommandRegistration* registration = Find(command);
    if (registration == nullptr) {
        appendLogLine("Unknown command '" + command + "', type 'help' for list.");
        return true;
    }
    if (!registration->handler) {
        appendLogLine("Unable to process command '" + command + "', handler was null.");
        return true;
    }
    RoomTemplates* hub = RoomTemplates::instance.Get();
    if (hub == nullptr) {
        LogContainedError("ConsoleController", command, "the scene has no hub to mark as console-used");
        return false;
    }
    // Marked before the command runs, so one that fails or changes nothing still counts.
    hub->console_used = true;
    return CallGuarded("ConsoleController", command, [&] { registration->handler(args); });
}

int ConsoleController::AddLogChangedListener(LogChangedHandler listener)
{
    // Ids start at 1, which leaves 0 free to mean no listener.
    const int id = nextListener++;
    logChanged.emplace(id, std::move(listener));
    return id;
}

void ConsoleController::RemoveLogChangedListener(int listener) { logChanged.erase(listener); }

const ConsoleController::CommandRegistration* ConsoleController::Find(const std::string& command) const
{
    const auto found = commandIndex.find(command);
    return found != commandIndex.end() ? &commands[found->second] : nullptr;
}

} // namespace facility
